// The footer's update check: a silent one at start that only marks a newer release, and the
// user's, which answers in the dialog and offers to open the release page.
import { readonly, ref } from 'vue'
import { LOG } from './constants'
import { tryOnScopeDispose } from '../shared/scope'
import { checkForUpdate, updateDialog, type UpdateDeps } from './updateCheck'
import type { Translate } from './translate'
import type { Dialog } from './useDialog'

export function useUpdateCheck(
  deps: UpdateDeps,
  dialog: Pick<Dialog, 'show'>,
  openUrl: (url: string) => void,
  t: Translate,
) {
  const checking = ref(false)
  const available = ref(false)
  // A check still running when the panel is torn down stops there: request and deadline timer.
  const teardown = new AbortController()
  tryOnScopeDispose(() => teardown.abort())

  async function silent() {
    const { outcome } = await checkForUpdate(deps, teardown.signal)
    if (outcome.kind === 'newer') available.value = true
  }

  async function byUser() {
    if (checking.value) return
    checking.value = true
    try {
      const { outcome, version: running } = await checkForUpdate(deps, teardown.signal)
      if (teardown.signal.aborted) return
      if (outcome.kind === 'newer') available.value = true
      if (outcome.kind === 'current') available.value = false
      if (outcome.kind !== 'newer' && outcome.kind !== 'current')
        console.error(LOG.updateError, outcome.kind === 'error' ? outcome.error : outcome)
      const { title, message, confirm } = updateDialog(outcome, running, t)
      const follow = () => {
        if (outcome.kind !== 'newer') return
        available.value = false
        if (outcome.url) openUrl(outcome.url)
      }
      dialog.show(title, message, confirm, confirm ? follow : null)
    } finally {
      checking.value = false
    }
  }

  return { checking: readonly(checking), available: readonly(available), silent, byUser }
}

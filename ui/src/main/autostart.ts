// The autostart switch: a refused change puts the switch back and tells the user.
import { readonly, ref, type Ref } from 'vue'
import { LOG } from './constants'
import type { Translate } from './translate'

export interface AutostartHost {
  isEnabled(): Promise<unknown>
  enable(): Promise<unknown>
  disable(): Promise<unknown>
}

export async function changeAutostart(
  enabled: Ref<boolean>,
  on: boolean,
  host: Pick<AutostartHost, 'enable' | 'disable'>,
  showDialog: (title: string, message: string) => void,
  t: Translate,
): Promise<void> {
  enabled.value = on
  try {
    await (on ? host.enable() : host.disable())
  } catch {
    enabled.value = !on
    showDialog(t('dialog.autostartTitle'), t('dialog.autostartMessage'))
  }
}

/** The switch's state: off until the host's answer is read, then changed through the host. */
export function useAutostart(host: AutostartHost, showDialog: (title: string, message: string) => void, t: Translate) {
  const enabled = ref(false)
  return {
    enabled: readonly(enabled),
    set: (on: boolean) => changeAutostart(enabled, on, host, showDialog, t),
    async load() {
      try {
        enabled.value = (await host.isEnabled()) === true
      } catch (e) {
        console.error(LOG.autostartState, e)
      }
    },
  }
}

// The panel's one modal dialog: a title, a message, OK and, for confirm dialogs, cancel.
import { reactive } from 'vue'
import { DIALOG } from './constants'

export function useDialog() {
  const d = reactive({
    visible: false,
    title: DIALOG.defaultTitle as string,
    message: '',
    confirm: false,
    callback: null as null | (() => void),
  })
  return {
    d,
    show(title: string, message: string, confirm = false, callback: (() => void) | null = null) {
      Object.assign(d, { visible: true, title, message, confirm, callback })
    },
    ok() {
      const cb = d.callback
      d.visible = false
      d.callback = null
      cb?.()
    },
    close() {
      d.visible = false
      d.callback = null
    },
  }
}

export type Dialog = ReturnType<typeof useDialog>

// The autostart switch: a refused change puts the switch back and tells the user.
import type { Ref } from 'vue'
import { DIALOG } from './constants'

export async function changeAutostart(
  enabled: Ref<boolean>,
  on: boolean,
  host: { enable(): Promise<unknown>; disable(): Promise<unknown> },
  showDialog: (title: string, message: string) => void,
): Promise<void> {
  enabled.value = on
  try {
    await (on ? host.enable() : host.disable())
  } catch {
    enabled.value = !on
    showDialog(DIALOG.autostartTitle, DIALOG.autostartMessage)
  }
}

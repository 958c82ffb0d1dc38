import { invoke } from './bridge'

// Shell facilities: window operations act on the caller's own window unless a label is given.

export interface Monitor {
  x: number
  y: number
  width: number
  height: number
  scale: number
}
export interface Size {
  width: number
  height: number
}
export interface MenuItem {
  id: string
  text: string
  enabled: boolean
}

const on = (label?: string) => (label ? { label } : {})

export const appVersion = () => invoke<string>('app_version')
export const autostartIsEnabled = () => invoke<boolean>('autostart_is_enabled')
export const autostartEnable = () => invoke<null>('autostart_enable')
export const autostartDisable = () => invoke<null>('autostart_disable')
/** The latest-release resource the update check fetches; rejects when it is not set. */
export const releaseUrl = () => invoke<string>('release_url')
export const openUrl = (url: string) => invoke<null>('open_url', { url })
export const menuPopup = (items: MenuItem[], x: number, y: number) =>
  invoke<string | null>('menu_popup', { items, x, y })

export const windowList = () => invoke<string[]>('window_list')
export const currentMonitor = (label?: string) => invoke<Monitor | null>('window_current_monitor', on(label))
/** The monitor the island docks on: the primary one (the first when none is marked). */
export const dockingMonitor = () => invoke<Monitor | null>('window_docking_monitor')
export const scaleFactor = (label?: string) => invoke<number>('window_scale_factor', on(label))
export const innerSize = (label?: string) => invoke<Size>('window_inner_size', on(label))
export const setSize = (width: number, height: number, label?: string) =>
  invoke<null>('window_set_size', { width, height, ...on(label) })
export const setPosition = (x: number, y: number, label?: string) =>
  invoke<null>('window_set_position', { x, y, ...on(label) })
export const setAlwaysOnTop = (alwaysOnTop: boolean, label?: string) =>
  invoke<null>('window_set_always_on_top', { alwaysOnTop, ...on(label) })
export const setFocus = (label?: string) => invoke<null>('window_set_focus', on(label))
export const showWindow = (label?: string) => invoke<null>('window_show', on(label))
export const hideWindow = (label?: string) => invoke<null>('window_hide', on(label))
export const restoreWindow = (label?: string) => invoke<null>('window_restore', on(label))
export const startDrag = (label?: string) => invoke<null>('window_start_drag', on(label))

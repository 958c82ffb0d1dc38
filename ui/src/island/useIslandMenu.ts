// The capsule's context menu: five items built from the state at the moment of the right click.
import { readonly, ref } from 'vue'
import { shell } from '../host'
import { EVENTS, sendPageEvent } from '../store/events'
import type { ToastType } from './messageQueue'
import { phrase, type Said, type Translate } from './phrase'
import type { IslandSettingsState } from './useIslandSettings'

export const MENU = {
  openSettings: 'open_settings',
  toggleGlow: 'toggle_glow_border',
  resetPosition: 'reset_position',
  toggleLock: 'toggle_lock',
  close: 'close',
} as const

export interface MenuEffects {
  /** Queues a system message. */
  say(text: Said, type?: ToastType): void
  /** Docks the window at the top centre again. */
  dockTop(): Promise<void>
  /** Turns the visible flag off. */
  hide(): void
  /** Switches the glow setting (stored); returns it. */
  toggleGlow(): boolean
  /** Switches the position lock (stored); returns it. */
  toggleLock(): boolean
}

/** The settings the menu offers. */
export type MenuSettings = Readonly<Pick<IslandSettingsState, 'glow' | 'pinned' | 'locked'>>

export interface MenuInputs {
  settings: MenuSettings
  /** Something covers the capsule or the music view opens: no menu then. */
  busy: () => boolean
}

/** The items in the current language: the host draws the menu from these texts. */
export function menuItems(s: MenuSettings, t: Translate) {
  return [
    { id: MENU.openSettings, text: t('menu.openSettings'), enabled: true },
    { id: MENU.toggleGlow, text: t(s.glow ? 'menu.glowOff' : 'menu.glowOn'), enabled: true },
    { id: MENU.resetPosition, text: t(s.pinned ? 'menu.resetPositionPinned' : 'menu.resetPosition'), enabled: !s.pinned },
    { id: MENU.toggleLock, text: t(s.locked ? 'menu.unlock' : 'menu.lock'), enabled: !s.pinned },
    { id: MENU.close, text: t('menu.close'), enabled: true },
  ]
}

/** Owns whether the menu is up; reads the settings it offers and whether the capsule is busy. */
export function useIslandMenu(inputs: MenuInputs, fx: MenuEffects, t: Translate) {
  const s = inputs.settings
  const open = ref(false)
  async function onContextMenu(e: MouseEvent) {
    e.preventDefault()
    await openAt(e.clientX, e.clientY)
  }

  /**
   * The menu by keyboard: the Menu key or Shift+F10 while the island has the focus opens it under
   * the capsule's centre. The island never takes the focus by itself, so this only works once the
   * user has given it the focus (a click, or the window switcher).
   */
  async function onKey(e: KeyboardEvent) {
    if (e.key !== 'ContextMenu' && !(e.key === 'F10' && e.shiftKey)) return
    e.preventDefault()
    await openAt(Math.round(innerWidth / 2), Math.round(innerHeight / 2))
  }

  async function openAt(x: number, y: number) {
    // One menu at a time: the Menu key may also raise its own contextmenu event.
    if (open.value || inputs.busy()) return
    const items = menuItems(s, t)
    let choice: string | null
    open.value = true
    try {
      choice = await shell.menuPopup(items, x, y)
    } catch (err) {
      console.error('菜单弹出失败:', err)
      return
    } finally {
      open.value = false
    }
    await runMenuAction(choice)
  }

  async function runMenuAction(choice: string | null) {
    switch (choice) {
      case MENU.openSettings:
        await sendPageEvent(EVENTS.openSettingsPanel)
        fx.say(phrase('toast.settingsOpened'))
        break
      case MENU.toggleGlow:
        fx.say(phrase(fx.toggleGlow() ? 'toast.glowOn' : 'toast.glowOff'))
        break
      case MENU.resetPosition:
        if (s.pinned) break
        await fx.dockTop()
        fx.say(phrase('toast.positionReset'))
        break
      case MENU.toggleLock:
        if (s.pinned) break
        if (fx.toggleLock()) fx.say(phrase('toast.locked'), 'lock')
        else fx.say(phrase('toast.unlocked'), 'unlock')
        break
      case MENU.close:
        fx.hide()
        break
    }
  }

  return { onContextMenu, onKey, open: readonly(open) }
}

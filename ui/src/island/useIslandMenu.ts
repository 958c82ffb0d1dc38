// The capsule's context menu: five items built from the state at the moment of the right click.
import { readonly, ref } from 'vue'
import { shell } from '../host'
import { EVENTS, sendPageEvent } from '../store/events'
import { KEYS, writeBool } from '../store/settings'
import type { ToastType } from './messageQueue'
import { capsuleBusy, type IslandState } from './state'

export const MENU = {
  openSettings: 'open_settings',
  toggleGlow: 'toggle_glow_border',
  resetPosition: 'reset_position',
  toggleLock: 'toggle_lock',
  close: 'close',
} as const

export interface MenuEffects {
  /** Queues a system message. */
  say(text: string, type?: ToastType): void
  /** Docks the window at the top centre again. */
  dockTop(): Promise<void>
  /** Turns the visible flag off. */
  hide(): void
}

export function menuItems(s: IslandState) {
  return [
    { id: MENU.openSettings, text: '打开设置', enabled: true },
    { id: MENU.toggleGlow, text: s.glow ? '关闭流光边框' : '开启流光边框', enabled: true },
    { id: MENU.resetPosition, text: s.pinned ? '重置位置 (已锁定)' : '重置位置', enabled: !s.pinned },
    { id: MENU.toggleLock, text: s.locked ? '解锁 (当前已锁定)' : '锁定', enabled: !s.pinned },
    { id: MENU.close, text: '关闭', enabled: true },
  ]
}

/** Owns whether the menu is up; toggles the glow and lock settings it offers. */
export function useIslandMenu(s: IslandState, fx: MenuEffects) {
  const open = ref(false)
  async function onContextMenu(e: MouseEvent) {
    e.preventDefault()
    if (capsuleBusy(s)) return
    const items = menuItems(s)
    let choice: string | null
    open.value = true
    try {
      choice = await shell.menuPopup(items, e.clientX, e.clientY)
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
        fx.say('已打开设置')
        break
      case MENU.toggleGlow:
        s.glow = !s.glow
        writeBool(KEYS.glowBorder, s.glow)
        fx.say(s.glow ? '已开启流光边框' : '已关闭流光边框')
        break
      case MENU.resetPosition:
        if (s.pinned) break
        await fx.dockTop()
        fx.say('已重置位置')
        break
      case MENU.toggleLock:
        if (s.pinned) break
        s.locked = !s.locked
        writeBool(KEYS.positionLocked, s.locked)
        fx.say(s.locked ? '锁定位置成功' : '位置已解锁', s.locked ? 'lock' : 'unlock')
        break
      case MENU.close:
        fx.hide()
        break
    }
  }

  return { onContextMenu, open: readonly(open) }
}

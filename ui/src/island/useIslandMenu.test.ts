import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import { en, inChinese, zh } from './testFixture'
import type { Said } from './phrase'
import { capsuleBusy } from './state'
import { menuItems, useIslandMenu } from './useIslandMenu'
import { useIslandSettings } from './useIslandSettings'
import { stubLocalStorage } from '../test-support/memoryStorage'

const host = vi.hoisted(() => ({ menuPopup: vi.fn(), emit: vi.fn() }))
vi.mock('../host', () => ({ shell: { menuPopup: host.menuPopup }, emit: host.emit }))

const rightClick = () => ({ preventDefault: vi.fn(), clientX: 30, clientY: 15 }) as unknown as MouseEvent

function setup(settings: Record<string, string> = {}) {
  const store = stubLocalStorage(settings)
  const { state: s, toggleGlow, toggleLock } = useIslandSettings()
  const covers = reactive({ expanded: false, expanding: false, notificationShowing: false, toastShowing: false })
  const said: string[] = []
  const fx = {
    say: (text: Said, type = 'app') => void said.push(`${inChinese(text)} ${type}`),
    dockTop: vi.fn(async () => {}),
    hide: vi.fn(),
    toggleGlow,
    toggleLock,
  }
  const menu = useIslandMenu({ settings: s, busy: () => capsuleBusy(covers) }, fx, zh)
  /** Right-clicks and picks `choice` from the menu. */
  const choose = async (choice: string | null) => {
    host.menuPopup.mockResolvedValueOnce(choice)
    await menu.onContextMenu(rightClick())
  }
  return { s, store, covers, fx, said, choose, menu }
}

describe('island context menu', () => {
  beforeEach(() => {
    host.menuPopup.mockReset().mockResolvedValue(null)
    host.emit.mockReset().mockResolvedValue(null)
  })
  afterEach(() => vi.unstubAllGlobals())

  it.each([
    ['at rest', {}, ['打开设置', '开启流光边框', '重置位置', '锁定', '关闭'], [true, true, true, true, true]],
    ['glowing and locked', { twl_glow_border: 'true', twl_position_locked: 'true' }, ['打开设置', '关闭流光边框', '重置位置', '解锁 (当前已锁定)', '关闭'], [true, true, true, true, true]],
    ['pinned', { twl_pin_taskbar: 'true' }, ['打开设置', '开启流光边框', '重置位置 (已锁定)', '锁定', '关闭'], [true, true, false, false, true]],
  ])('items %s', (_, settings, texts, enabled) => {
    const { s } = setup(settings)
    const items = menuItems(s, zh)
    expect(items.map((i) => i.id)).toEqual(['open_settings', 'toggle_glow_border', 'reset_position', 'toggle_lock', 'close'])
    expect(items.map((i) => i.text)).toEqual(texts)
    expect(items.map((i) => i.enabled)).toEqual(enabled)
  })

  it('items are put into words in the language given at popup time', () => {
    const { s } = setup({ twl_glow_border: 'true', twl_position_locked: 'true' })
    expect(menuItems(s, en).map((i) => i.text)).toEqual([
      'Open settings',
      'Turn off glow border',
      'Reset position',
      'Unlock (currently locked)',
      'Close',
    ])
    expect(menuItems({ ...s, pinned: true }, en)[2].text).toBe('Reset position (locked)')
  })

  it('pops up at the pointer with the menu-open state on while it shows', async () => {
    const { s, menu } = setup()
    let openWhileShown = false
    host.menuPopup.mockImplementation(async () => {
      openWhileShown = menu.open.value
      return null
    })
    const e = rightClick()
    await menu.onContextMenu(e)
    expect(e.preventDefault).toHaveBeenCalled()
    expect(host.menuPopup).toHaveBeenCalledWith(menuItems(s, zh), 30, 15)
    expect([openWhileShown, menu.open.value]).toEqual([true, false])
  })

  it.each([['expanded'], ['expanding'], ['notificationShowing'], ['toastShowing']])('nothing pops up while %s', async (key) => {
    const { covers, menu } = setup()
    Object.assign(covers, { [key]: true })
    await menu.onContextMenu(rightClick())
    expect(host.menuPopup).not.toHaveBeenCalled()
  })

  it('each action does its part and says so', async () => {
    const { s, store, fx, said, choose } = setup()
    await choose('toggle_glow_border')
    await choose('toggle_lock')
    await choose('open_settings')
    await choose('reset_position')
    await choose('toggle_lock')
    await choose('toggle_glow_border')
    await choose(null)
    expect(said).toEqual(['已开启流光边框 app', '锁定位置成功 lock', '已打开设置 app', '已重置位置 app', '位置已解锁 unlock', '已关闭流光边框 app'])
    expect([s.glow, s.locked]).toEqual([false, false])
    expect([store.get('twl_glow_border'), store.get('twl_position_locked')]).toEqual(['false', 'false'])
    expect(host.emit).toHaveBeenCalledWith('open-settings-panel', null)
    expect(fx.dockTop).toHaveBeenCalledTimes(1)
    await choose('close')
    expect(fx.hide).toHaveBeenCalledTimes(1)
  })

  it('while pinned, reset and lock do nothing even if chosen', async () => {
    const { s, fx, said, choose } = setup({ twl_pin_taskbar: 'true' })
    await choose('reset_position')
    await choose('toggle_lock')
    expect(fx.dockTop).not.toHaveBeenCalled()
    expect(s.locked).toBe(false)
    expect(said).toEqual([])
  })

  it('a failing menu is logged and leaves the menu-open state off', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    host.menuPopup.mockRejectedValue(new Error('no menu'))
    const { said, menu } = setup()
    await menu.onContextMenu(rightClick())
    expect(err).toHaveBeenCalledWith('菜单弹出失败:', expect.any(Error))
    expect(menu.open.value).toBe(false)
    expect(said).toEqual([])
    err.mockRestore()
  })
})

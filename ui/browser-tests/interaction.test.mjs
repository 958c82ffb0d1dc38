// Placement, show and hide, dragging, expanding and the context menu of the island.
import { openPage } from './harness.mjs'
import { eq, is, yes } from './assert.mjs'

const WINDOW_OPS = /^window_|^menu_popup$/
const displayed = (p) => p.page.locator('.island-container').evaluate((e) => getComputedStyle(e).display !== 'none')

async function boot(env, opts) {
  const p = await openPage(env, opts)
  await p.run(1000)
  await p.settleSize()
  return p
}

export const tests = {
  async 'start-up docks at the top centre, shows itself, then asks for its readings'(env) {
    const p = await openPage(env, {
      scale: 1.5,
      handlers: {
        window_docking_monitor: () => ({ x: 0, y: 0, width: 2560, height: 1440, scale: 1.5 }),
        window_inner_size: () => ({ width: 225, height: 51 }),
      },
    })
    is(await p.page.evaluate(() => window.__fake.listening('control-music-ctl')), 1)
    is(await p.page.evaluate(() => window.__fake.listening('island-resize')), 0)
    await p.run(149)
    // What the store lost is asked for, then the language, before the page mounts.
    eq(await p.names(), ['restore_store', 'get_system_language'])
    await p.run(1)
    eq(
      (await p.calls()).map((c) => [c.name, c.args]),
      [
        ['restore_store', { store: '{}' }],
        ['get_system_language', {}],
        ['window_docking_monitor', {}],
        ['window_set_size', { width: 225, height: 51 }],
        ['window_inner_size', {}],
        ['window_set_position', { x: 1168, y: 18 }],
        // Docked while hidden, then shown once by the start-up.
        ['window_show', {}],
        // The stored player (none: the default) before any reading, so the first track follows it.
        ['set_target_player', { player: 'netease' }],
        // The host sends the readings from now on (the stand-in reads them through its handlers),
        // and no bars show; a page loaded again starts both afresh.
        ['set_island_feed', { on: false, music: false, notifications: false, hardware: false }],
        ['set_island_feed', { on: true, music: false, notifications: false, hardware: false }],
        ['get_network_stats', undefined],
        ['get_network_latency', undefined],
        ['set_spectrum_shown', { shown: false }],
      ],
    )
    is(await p.page.evaluate(() => window.__fake.listening('island-resize')), 1)
    is(await p.page.evaluate(() => window.__fake.listening('control-island-visibility')), 1)
    yes(await displayed(p))
    await p.run(650)
    is(await p.page.locator('.island-container').evaluate((e) => e.style.transform), 'scale(1)')
    await p.close()
  },

  async 'pinned on a 150 % monitor it docks bottom left, placed while hidden, then shown'(env) {
    const p = await openPage(env, {
      scale: 1.5,
      storage: { twl_pin_taskbar: 'true' },
      handlers: { window_docking_monitor: () => ({ x: 0, y: 0, width: 2560, height: 1440, scale: 1.5 }) },
    })
    await p.run(150)
    eq(
      (await p.calls()).filter((c) => WINDOW_OPS.test(c.name)).map((c) => [c.name, c.args]),
      [
        ['window_docking_monitor', {}],
        ['window_set_size', { width: 225, height: 51 }],
        ['window_set_position', { x: 15, y: 1385 }],
        ['window_show', {}],
      ],
    )
    // Topmost upkeep every main tick while pinned and visible.
    await p.run(1600)
    is((await p.calls('force_window_topmost')).length, 2)
    await p.fire('control-pin-taskbar', { enabled: false })
    await p.run(1600)
    is((await p.calls('force_window_topmost')).length, 2)
    eq((await p.calls('window_set_position')).at(-1).args, { x: Math.round((2560 - 225) / 2), y: 18 })
    // Pinned again while shown: hidden, placed and shown again.
    await p.clearCalls()
    await p.fire('control-pin-taskbar', { enabled: true })
    await p.run(200)
    eq(
      (await p.names()).filter((n) => WINDOW_OPS.test(n)),
      ['window_docking_monitor', 'window_set_size', 'window_hide', 'window_set_position', 'window_show'],
    )
    await p.close()
  },

  async 'a missing or failing monitor skips placing but still shows at the top centre'(env) {
    for (const monitor of ['() => null', "() => { throw new Error('no monitor') }"]) {
      const p = await openPage(env, { handlers: { window_docking_monitor: monitor } })
      await p.run(200)
      eq((await p.calls()).filter((c) => WINDOW_OPS.test(c.name)).map((c) => c.name), [
        'window_docking_monitor',
        'window_show',
      ])
      is(p.console('调整窗口位置失败:').length, monitor.includes('throw') ? 1 : 0)
      await p.close()
    }
  },

  async 'hiding plays the shrink-out, hides the window and tells the main panel'(env) {
    const p = await boot(env)
    await p.clearCalls()
    await p.fire('control-island-visibility', { show: false })
    await p.run(150)
    const mid = await p.page.locator('.island-container').evaluate((e) => [e.style.transform, Number(e.style.opacity)])
    yes(mid[1] > 0 && mid[1] < 0.5, `opacity half way: ${mid}`)
    await p.run(200)
    is(await displayed(p), false)
    eq(await p.names(), ['window_hide'])
    eq((await p.emitted()).map((e) => [e.event, e.payload]), [['island-status-sync', { visible: false }]])
    await p.clearCalls()
    await p.fire('control-island-visibility', { show: true })
    await p.run(39)
    eq(await p.names(), ['window_show', 'window_set_always_on_top'])
    eq((await p.calls('window_set_always_on_top'))[0].args, { alwaysOnTop: true })
    is(await displayed(p), false)
    await p.run(1)
    yes(await displayed(p))
    await p.close()
  },

  async 'silent mode: a notification wakes the island and it hides 600 ms after the notification ends'(env) {
    const p = await boot(env, {
      storage: { twl_msg_mode: 'true', twl_msg_notify: 'true' },
      handlers: { fetch_latest_notification: (a, n) => (n === 1 ? { app_name: '钉钉', title: '会议', body: '三点开会', aumid: 'd' } : null) },
    })
    is(await displayed(p), false)
    eq((await p.calls('window_show')).length, 0, 'a hidden island is docked, not shown')
    await p.clearCalls()
    await p.run(4200) // the second notification poll, at t=5150
    yes(await displayed(p))
    is(await p.text('.msg-title'), '会议')
    yes((await p.names()).includes('window_show'))
    await p.run(5000 + 599)
    yes(await displayed(p), 'still shown until 600 ms after the notification')
    await p.run(400)
    is(await displayed(p), false)
    eq((await p.emitted('island-status-sync')).map((e) => e.payload), [{ visible: false }])
    await p.clearCalls()
    await p.fire('control-msg-mode', { enabled: false })
    await p.run(100)
    yes(await displayed(p))
    yes((await p.names()).includes('window_show'))
    eq((await p.emitted('island-status-sync')).map((e) => e.payload), [{ visible: true }])
    await p.fire('control-msg-mode', { enabled: true })
    await p.run(400)
    is(await displayed(p), false)
    await p.close()
  },

  async 'a click expands the music view in two steps; leaving collapses it after the lock'(env) {
    const p = await boot(env, { storage: { twl_music_ctrl: 'true' } })
    for (const comeBack of [false, true]) {
      await p.clearCalls()
      await p.page.mouse.move(100, 20)
      await p.page.mouse.click(100, 20)
      eq(await p.targets(), [[245, 38]])
      await p.run(100)
      await p.page.mouse.move(100, 300) // outside the viewport: the pointer leaves the capsule
      await p.page.evaluate(() => document.querySelector('.island-container').dispatchEvent(new MouseEvent('mouseleave')))
      if (comeBack) await p.page.evaluate(() => document.querySelector('.island-container').dispatchEvent(new MouseEvent('mouseenter')))
      await p.run(20)
      eq(await p.targets(), [
        [245, 38],
        [320, 115],
      ])
      yes(await p.count('.music-ctl-box.expanded'))
      await p.run(410)
      if (comeBack) {
        eq((await p.targets()).length, 2, 'coming back keeps it open')
        yes(await p.count('.music-ctl-box.expanded'))
        // The window losing the focus collapses it.
        await p.page.evaluate(() => window.dispatchEvent(new Event('blur')))
      }
      eq((await p.targets()).at(-1), [260, 42])
      await p.run(300)
      is(await p.count('.music-ctl-box.expanded'), 0)
    }
    await p.close()
  },

  async 'a notification over the expanded view collapses it and takes its own size'(env) {
    const p = await boot(env, {
      storage: { twl_music_ctrl: 'true', twl_msg_notify: 'true' },
      handlers: { fetch_latest_notification: (a, n) => (n === 1 ? { app_name: 'QQ', title: '小明', body: '在吗', aumid: 'q' } : null) },
    })
    await p.run(2000)
    await p.page.mouse.click(100, 20)
    await p.run(1000)
    await p.settleSize()
    await p.clearCalls()
    await p.run(2000) // the notification poll at t=5150
    const after = await p.targets()
    yes(after.length > 0 && after.every(([w, h]) => w === 360 && h === 65), JSON.stringify(after))
    await p.run(500)
    await p.settleSize()
    yes(await p.page.locator('.island-container.large').count())
    is(await p.page.locator('.island-container').evaluate((e) => getComputedStyle(e).borderTopLeftRadius), '24px')
    await p.close()
  },

  async 'a move of 5 px is still a click; 6 px starts a system drag instead'(env) {
    const p = await boot(env, { storage: { twl_music_ctrl: 'true' } })
    await p.run(600) // past the drag lock of the start-up size request
    const m = p.page.mouse
    await m.move(50, 20)
    await m.down()
    await m.move(55, 25)
    await m.up()
    is((await p.calls('window_start_drag')).length, 0)
    yes(await p.count('.music-ctl-box.expanding, .music-ctl-box') , 'view present')
    eq((await p.targets()).at(-1), [245, 38], 'the 5 px click expands')
    await p.run(1000)
    await p.page.evaluate(() => window.dispatchEvent(new Event('blur')))
    await p.run(1000)
    await p.clearCalls()
    await m.move(50, 20)
    await m.down()
    await m.move(56, 20)
    await m.up()
    eq(await p.names(), ['window_start_drag'])
    await p.close()
  },

  async 'no drag while pinned, locked, or during the drag lock after a resize request'(env) {
    for (const storage of [{ twl_pin_taskbar: 'true' }, { twl_position_locked: 'true' }, {}]) {
      const p = await boot(env, { storage })
      await p.run(600)
      if (!Object.keys(storage).length) await p.fire('control-music-ctl', { enabled: true }) // a resize request
      const m = p.page.mouse
      await m.move(20, 10)
      await m.down()
      await m.move(40, 10)
      await m.up()
      is((await p.calls('window_start_drag')).length, 0, JSON.stringify(storage))
      await p.close()
    }
  },

  async 'the context menu lists five items in each state and each action does its part'(env) {
    const p = await boot(env, { handlers: { menu_popup: () => null } })
    const menu = async () => {
      await p.page.mouse.click(30, 15, { button: 'right' })
      await p.run(10)
      return (await p.calls('menu_popup')).at(-1).args
    }
    const first = await menu()
    eq(first.items, [
      { id: 'open_settings', text: '打开设置', enabled: true },
      { id: 'toggle_glow_border', text: '开启流光边框', enabled: true },
      { id: 'reset_position', text: '重置位置', enabled: true },
      { id: 'toggle_lock', text: '锁定', enabled: true },
      { id: 'close', text: '关闭', enabled: true },
    ])
    eq([first.x, first.y], [30, 15])
    await p.watchToasts()
    const icons = []
    const choose = async (id) => {
      await p.handle('menu_popup', `() => ${JSON.stringify(id)}`)
      await menu()
      await p.run(400)
      if (await p.count('.toast-icon')) icons.push(await p.page.locator('.toast-icon').getAttribute('class'))
      await p.run(1900)
    }
    await choose('toggle_glow_border')
    is(await p.storage('twl_glow_border'), 'true')
    await choose('toggle_lock')
    is(await p.storage('twl_position_locked'), 'true')
    is(await p.count('.rainbow-border-glow'), 1)
    await choose('open_settings')
    eq((await p.emitted('open-settings-panel')).length, 1)
    await p.clearCalls()
    await choose('reset_position')
    eq((await p.names()).filter((n) => WINDOW_OPS.test(n)).slice(0, 6), [
      'menu_popup',
      'window_docking_monitor',
      'window_set_size',
      'window_inner_size',
      'window_set_position',
      'window_show',
    ])
    await choose('toggle_lock')
    is(await p.storage('twl_position_locked'), 'false')
    eq(await p.toasts(), ['已开启流光边框', '锁定位置成功', '已打开设置', '已重置位置', '位置已解锁'])
    eq(icons.map((c) => c.replace('toast-icon toast-', '')), ['app', 'lock', 'app', 'app', 'unlock'])

    await choose('toggle_lock')
    await p.handle('menu_popup', '() => null')
    await p.fire('control-pin-taskbar', { enabled: true })
    await p.run(200)
    const pinned = await menu()
    eq(pinned.items.map((i) => [i.text, i.enabled]), [
      ['打开设置', true],
      ['关闭流光边框', true],
      ['重置位置 (已锁定)', false],
      ['解锁 (当前已锁定)', false],
      ['关闭', true],
    ])
    await p.run(3000)
    await p.handle('menu_popup', '() => "close"')
    await menu()
    await p.run(400)
    is(await displayed(p), false)
    eq((await p.emitted('island-status-sync')).at(-1).payload, { visible: false })
    await p.close()
  },

  async 'the context menu is ignored under a toast, and a failing menu is logged'(env) {
    const p = await boot(env, { handlers: { menu_popup: () => { throw new Error('no menu') } } })
    await p.fire('system-event', '音量已调整为 30%')
    await p.page.mouse.click(30, 15, { button: 'right' })
    is((await p.calls('menu_popup')).length, 0)
    await p.run(2300)
    await p.page.mouse.click(30, 15, { button: 'right' })
    await p.run(10)
    is(p.console('菜单弹出失败:').length, 1)
    await p.close()
  },

  async 'a failed resize request is logged and releases the drag lock at once'(env) {
    const p = await boot(env, { handlers: { start_island_animation: () => { throw new Error('gone') } } })
    await p.run(600)
    await p.fire('control-music-ctl', { enabled: true })
    await p.run(5)
    is(p.console('调用原生动画失败:').length, 1)
    const m = p.page.mouse
    await m.move(20, 10)
    await m.down()
    await m.move(40, 10)
    await m.up()
    is((await p.calls('window_start_drag')).length, 1)
    await p.close()
  },

  async '"island-resize" becomes the current size used by the next docking'(env) {
    const p = await boot(env)
    await p.fire('island-resize', [260, 42])
    await p.clearCalls()
    await p.fire('control-pin-taskbar', { enabled: true })
    await p.run(200)
    eq((await p.calls('window_set_size'))[0].args, { width: 260, height: 42 })
    eq((await p.calls('window_set_position'))[0].args, { x: 10, y: 1080 - 45 })
    await p.close()
  },
}

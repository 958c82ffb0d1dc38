// The settings store as both pages read it, the theme bootstrap, the island's own keys and its
// language.
import { openPage } from './harness.mjs'
import { eq, is, yes } from './assert.mjs'

const ENGLISH = { get_system_language: () => 'en' }

/** An element's text and whether it shows whole: nothing cut off by its box (the music line's box is its parent). */
const shown = (p, selector) =>
  p.page.locator(selector).first().evaluate((e) => {
    const box = e.matches('.line-text') ? e.parentElement : e
    return { text: e.textContent, whole: e.scrollWidth <= box.clientWidth, width: e.scrollWidth, box: box.clientWidth }
  })

/** Runs the page clock in small steps until `selector` is on the page. */
async function until(p, selector, ms = 12000) {
  for (let t = 0; t < ms && !(await p.count(selector)); t += 100) await p.run(100)
  yes(await p.count(selector), `${selector} within ${ms} ms`)
}

/** Opens the island on an English system; the window takes its size as the docking sets it. */
async function island(env, { storage = {}, handlers = {} } = {}) {
  const p = await openPage(env, { storage, handlers: { ...ENGLISH, ...handlers } })
  await p.run(300)
  await p.settleSize()
  await p.run(600)
  return p
}

export const tests = {
  async 'with an empty store the island starts in the speed view, black, opaque, glow off'(env) {
    const p = await openPage(env)
    await p.run(1000)
    is(await p.count('.speed-item.download'), 1)
    is(await p.count('.rainbow-border-glow'), 0)
    is(await p.page.locator('.island-container').evaluate((e) => e.style.backgroundColor), 'rgb(0, 0, 0)')
    eq((await p.calls('window_set_size')).map((c) => c.args), [{ width: 150, height: 34 }])
    is(await p.page.title(), 'Tidewell')
    is(await p.page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor), 'rgba(0, 0, 0, 0)')
    await p.close()
  },

  async 'the theme bootstrap reads twl_theme_mode before the page script'(env) {
    const cases = [
      [{}, 'light', false],
      [{ twl_theme_mode: 'dark' }, 'light', true],
      [{ twl_theme_mode: 'system' }, 'dark', true],
      [{ twl_theme_mode: 'system' }, 'light', false],
      [{ twl_theme_mode: 'purple' }, 'dark', false],
    ]
    for (const [storage, colorScheme, dark] of cases) {
      const p = await openPage(env, { path: '/', storage, colorScheme, viewport: { width: 400, height: 200 } })
      const look = await p.page.evaluate(() => ({
        dark: document.documentElement.classList.contains('dark-theme'),
        bg: getComputedStyle(document.documentElement).backgroundColor,
      }))
      eq(look, { dark, bg: dark ? 'rgb(30, 32, 33)' : 'rgb(248, 250, 252)' }, JSON.stringify([storage, colorScheme]))
      is(await p.text('h1'), 'Tidewell Pro')
      await p.close()
    }
  },

  async 'booleans read true only for the exact text "true"'(env) {
    for (const text of ['True', '1', 'yes', 'TRUE']) {
      const p = await openPage(env, { storage: { twl_music_ctrl: text, twl_glow_border: text } })
      await p.run(1000)
      is(await p.count('.speed-item.download'), 1, text)
      is(await p.count('.rainbow-border-glow'), 0, text)
      await p.close()
    }
  },

  async 'the first enabling of music control turns the glow on once; a stored choice stands'(env) {
    const p = await openPage(env)
    await p.run(1000)
    await p.fire('control-music-ctl', { enabled: true })
    await p.run(500)
    is(await p.storage('twl_glow_border'), 'true')
    is(await p.count('.rainbow-border-glow'), 1)
    is(await p.count('.music-ctl-box'), 1)
    await p.close()

    const q = await openPage(env, { storage: { twl_glow_border: 'false' } })
    await q.run(1000)
    await q.fire('control-music-ctl', { enabled: true })
    await q.run(500)
    is(await q.storage('twl_glow_border'), 'false')
    is(await q.count('.rainbow-border-glow'), 0)
    await q.close()
  },

  async 'control events switch modes and each change asks for its base size'(env) {
    const p = await openPage(env)
    await p.run(1000)
    await p.clearCalls()
    await p.fire('control-music-ctl', { enabled: true })
    await p.fire('control-hardware-mon', { enabled: true })
    await p.fire('control-hardware-mon', { enabled: false })
    await p.fire('control-music-ctl', { enabled: false })
    await p.fire('control-music-ctl', { enabled: 'yes' }) // not a boolean: ignored
    await p.run(500)
    eq(await p.targets(), [
      [260, 42],
      [150, 34],
      [260, 42],
      [150, 34],
    ])
    await p.close()
  },

  async 'rotation turns through speed, music and hardware every 5 s and returns to speed when off'(env) {
    const p = await openPage(env)
    await p.run(1000)
    await p.fire('control-rotation-mode', { enabled: true })
    await p.run(300)
    const seen = []
    for (let i = 0; i < 3; i++) {
      await p.run(5000)
      seen.push(await p.page.evaluate(() => {
        const el = document.querySelector('.inner-wrapper > *')
        return el.dataset.kind ?? el.className.split(' ')[0]
      }))
    }
    eq(seen, ['music-ctl-box', 'hardware', 'speed'])
    await p.fire('control-rotation-mode', { enabled: false })
    await p.run(500)
    is(await p.count('.speed-box[data-kind="speed"]'), 1)
    await p.close()
  },

  async "on an English system the island's views are in English and each text fits its box"(env) {
    const cases = [
      [
        'nothing playing, the longest player name',
        { storage: { twl_music_ctrl: 'true', twl_target_player: 'netease' } },
        async (p) => {
          await p.run(2500)
          await p.settleSize()
          await p.run(900)
        },
        [['.line-text', 'Idle - NetEase Cloud Music']],
      ],
      [
        'nothing playing, opened',
        { storage: { twl_music_ctrl: 'true', twl_target_player: 'netease' } },
        (p) => p.expandMusic(),
        [
          ['.track-title', 'Not playing'],
          ['.track-artist', 'NetEase Cloud Music'],
        ],
      ],
      [
        'a track with no artist, opened',
        { storage: { twl_music_ctrl: 'true' }, handlers: { fetch_netease_music_info: () => ['Yesterday', '', true] } },
        (p) => p.expandMusic(),
        [
          ['.line-text', 'Yesterday'],
          ['.track-artist', 'Unknown artist'],
        ],
      ],
      [
        'a notification with neither title nor body',
        {
          storage: { twl_msg_notify: 'true' },
          handlers: { fetch_latest_notification: (a, n) => (n === 0 ? { app_name: 'Thunderbird', title: 'Thunderbird', body: '', aumid: 't' } : null) },
        },
        async (p) => {
          await until(p, '.msg-title')
          await p.settleSize()
          await p.run(700)
        },
        [
          ['.msg-title', 'New notification'],
          ['.msg-body', 'You have a new notification'],
        ],
      ],
    ]
    for (const [name, opts, act, texts] of cases) {
      const p = await island(env, opts)
      await act(p)
      is(await p.page.evaluate(() => document.documentElement.lang), 'en', name)
      for (const [selector, text] of texts) {
        const s = await shown(p, selector)
        is(s.text, text, `${name}: ${selector}`)
        yes(s.whole, `${name}: ${selector} ${s.width} px in ${s.box} px`)
      }
      // The music line scrolls only when it overflows.
      is(await p.count('.line-text.scrolling'), 0, name)
      if (await p.count('.ctl-btn.prev')) {
        eq(await p.page.locator('.ctl-btn.prev, .ctl-btn.next').evaluateAll((bs) => bs.map((b) => b.title)), ['Previous', 'Next'], name)
      }
      if (await p.count('.msg-icon')) is(await p.page.locator('.msg-icon').getAttribute('alt'), 'Notification icon', name)
      await p.close()
    }
  },

  async 'on an English system every message the island makes is English and fits the wide capsule'(env) {
    const picks = ['toggle_glow_border', 'toggle_lock', 'open_settings', 'reset_position', 'toggle_lock', 'toggle_glow_border']
    const p = await island(env, {
      handlers: {
        menu_popup: new Function(`return (a, n) => ${JSON.stringify(picks)}[n] ?? null`)(),
        get_network_latency: () => {
          if (window.__offline) throw new Error('Timeout')
          return 20
        },
      },
    })
    const menu = () => p.page.mouse.click(30, 15, { button: 'right' })
    const triggers = [
      ...picks.map(() => menu),
      () => p.fire('battery-event', { state: 'charging', percent: 100 }),
      () => p.fire('battery-event', { state: 'discharging', percent: 20 }),
      () => p.page.evaluate(() => (window.__offline = true)),
      () => p.page.evaluate(() => (window.__offline = false)),
    ]
    const seen = []
    for (const trigger of triggers) {
      await trigger()
      await until(p, '.toast-text')
      await p.settleSize()
      await p.run(700)
      seen.push(await shown(p, '.toast-text'))
      // The message ends, the capsule gives its size back.
      for (let t = 0; t < 4000 && (await p.count('.toast-text')); t += 100) await p.run(100)
      await p.run(300)
      await p.settleSize()
    }
    eq(
      seen.map((s) => s.text),
      [
        'Glow border on',
        'Position locked',
        'Settings opened',
        'Position reset',
        'Position unlocked',
        'Glow border off',
        'Charging, battery at 100%',
        'Battery low, 20% left',
        'Network disconnected',
        'Network reconnected',
      ],
    )
    for (const s of seen) yes(s.whole, `${s.text}: ${s.width} px in ${s.box} px`)
    // The menu's texts go to the host in English, as the state of each right click has them.
    eq(
      (await p.calls('menu_popup')).slice(0, 2).map((c) => c.args.items.map((i) => i.text)),
      [
        ['Open settings', 'Turn on glow border', 'Reset position', 'Lock', 'Close'],
        ['Open settings', 'Turn off glow border', 'Reset position', 'Lock', 'Close'],
      ],
    )
    await p.close()
  },

  async 'a language event switches the island at once, the menu and a message on show included'(env) {
    const p = await openPage(env, {
      storage: { twl_music_ctrl: 'true', twl_target_player: 'kugou', twl_glow_border: 'true' },
      handlers: { menu_popup: () => null },
    })
    await p.run(2500)
    await p.settleSize()
    const menuTexts = async () => {
      await p.page.mouse.click(30, 15, { button: 'right' })
      await p.run(10)
      return (await p.calls('menu_popup')).at(-1).args.items.map((i) => i.text)
    }
    is(await p.text('.line-text'), '未在播放歌曲 - 酷狗音乐')
    eq(await menuTexts(), ['打开设置', '关闭流光边框', '重置位置', '锁定', '关闭'])

    await p.fire('control-language', { choice: 'en' })
    await p.run(10)
    is(await p.text('.line-text'), 'Idle - KuGou Music')
    is(await p.page.evaluate(() => document.documentElement.lang), 'en')
    eq(await menuTexts(), ['Open settings', 'Turn off glow border', 'Reset position', 'Lock', 'Close'])

    // A message on show changes with the page; a text the host made stays as it came.
    await p.fire('battery-event', { state: 'charging', percent: 56 })
    await p.fire('system-event', '音量已调整为 30%')
    await until(p, '.toast-text')
    is(await p.text('.toast-text'), 'Charging, battery at 56%')
    await p.fire('control-language', { choice: 'system' })
    await p.run(10)
    is(await p.text('.toast-text'), '已接入电源，当前电量 56%')
    await p.run(2500)
    is(await p.text('.toast-text'), '音量已调整为 30%')
    await p.fire('control-language', { choice: 'en' })
    await p.run(10)
    is(await p.text('.toast-text'), '音量已调整为 30%')
    await p.run(2500)
    is(await p.text('.line-text'), 'Idle - KuGou Music')
    await p.close()
  },
}

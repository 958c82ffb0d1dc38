// Screenshots of every island view in both themes and both languages, on a checkered backdrop,
// the island's menu texts as the host receives them, and the main panel at its window's size in
// both themes, into ui/shots/. TWL_SHOTS=panel takes the panel's only, TWL_SHOTS=island the
// island's only, TWL_SHOTS=island-en the island's in English only.
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { launch, openPage, DIST } from './harness.mjs'

const OUT = join(DIST, '..', 'shots')
mkdirSync(OUT, { recursive: true })

const BACKDROP = `html.island-page, html.island-page body { background:
  repeating-conic-gradient(#b8b8b8 0% 25%, #e8e8e8 0% 50%) 50% / 12px 12px !important; }`


async function menu(p, id) {
  await p.handle('menu_popup', new Function(`return () => ${JSON.stringify(id)}`)())
  await p.page.mouse.click(40, 15, { button: 'right' })
}

const scenarios = {
  speed: { storage: {}, async act(p) {
    await p.handle('get_network_stats', (a, n) => [1e9 + n * 1.6e6, 5e8 + n * 20000])
    await p.run(2000)
  } },
  'speed-upload': { storage: {}, async act(p) {
    await p.handle('get_network_stats', (a, n) => [1e9 + n * 1.6e6, 5e8 + n * 20000])
    await p.run(5200)
  } },
  hardware: { storage: { twl_hardware_mon: 'true' }, async act(p) {
    await p.handle('get_hardware_stats', () => [93.4, 8e9, 16e9])
    await p.run(2000)
  } },
  'hardware-ram': { storage: { twl_hardware_mon: 'true' }, async act(p) {
    await p.run(5300)
  } },
  music: { storage: { twl_music_ctrl: 'true' }, async act(p) {
    await p.handle('fetch_netease_music_info', () => ['晴天', '周杰伦', true])
    await p.run(2500)
  } },
  'music-idle': { storage: { twl_music_ctrl: 'true', twl_target_player: 'spotify' }, async act(p) {
    await p.run(2500)
  } },
  'music-marquee': { storage: { twl_music_ctrl: 'true' }, async act(p) {
    await p.handle('fetch_netease_music_info', () => ['一首名字非常非常长的歌曲，需要滚动才能读完', '某位歌手', false])
    await p.run(2500)
  } },
  'music-expanded': { storage: { twl_music_ctrl: 'true', twl_glow_border: 'true' }, async act(p) {
    await p.handle('fetch_netease_music_info', () => ['晴天', '周杰伦', true])
    await p.expandMusic(600)
  } },
  notification: { storage: { twl_msg_notify: 'true' }, async act(p) {
    await p.handle('fetch_latest_notification', (a, n) =>
      n === 0 ? { app_name: '微信', title: '张三', body: '晚上一起吃饭吗？我订了七点的位置', aumid: 'x' } : null)
    await p.run(2600)
  } },
  'notification-mail': { storage: { twl_msg_notify: 'true' }, async act(p) {
    await p.handle('fetch_latest_notification', (a, n) =>
      n === 0 ? { app_name: 'Mail', title: 'Mail', body: '', aumid: 'x' } : null)
    await p.run(2600)
  } },
  ...Object.fromEntries(
    [
      ['toast-app', {}, (p) => menu(p, 'open_settings')],
      ['toast-lock', {}, (p) => menu(p, 'toggle_lock')],
      ['toast-unlock', { twl_position_locked: 'true' }, (p) => menu(p, 'toggle_lock')],
      ['toast-charge', {}, (p) => p.fire('battery-event', { state: 'charging', percent: 56 })],
      ['toast-low', {}, (p) => p.fire('battery-event', { state: 'discharging', percent: 12 })],
      ['toast-sys', {}, (p) => p.fire('system-event', '音量已调整为 40%')],
    ].map(([name, storage, trigger]) => [name, { storage, async act(p) {
      await p.run(1000)
      await trigger(p)
      await p.run(50)
    } }]),
  ),
  glow: { storage: { twl_glow_border: 'true' }, async act(p) { await p.run(1500) } },
  'opacity-40': { storage: { twl_island_opacity: '40', twl_glow_border: 'true' }, async act(p) { await p.run(1500) } },
  'latency-error': { storage: {}, async act(p) {
    await p.handle('get_network_latency', () => { throw new Error('Timeout') })
    await p.run(12000)
  } },
}

// The main panel at its window's size (700 × 550), in both themes, in Chinese and in English.
const WEEK = () => {
  const stats = {}
  const today = new Date('2025-03-01T08:00:00Z')
  for (let d = 0; d < 9; d++) {
    const day = new Date(today.getFullYear(), today.getMonth(), today.getDate() - d)
    const key = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`
    stats[key] = { up: (d + 1) * 37e6, down: (9 - d) * 410e6 + 123456 }
  }
  return JSON.stringify(stats)
}
const click = (sel) => async (p) => {
  await p.page.locator(sel).click()
  await p.run(600)
}
const panelScenarios = {
  panel: async () => {},
  'island-settings': click('.island-settings-btn'),
  'island-settings-rotation': async (p) => {
    await click('.island-settings-btn')(p)
    await click('.rotation-item .switch')(p)
  },
  stats: async (p) => {
    await click('.stats-toggle')(p)
    await p.run(1500)
  },
  'stats-line': async (p) => {
    await click('.stats-toggle')(p)
    await p.page.locator('.chart-type').selectOption('line')
    await p.run(2000)
  },
  'dialog-newer': async (p) => {
    p.setRelease({ status: 200, body: { tag_name: 'v2.10.0', html_url: 'https://example.invalid/r' } })
    await p.page.locator('.update-link').click()
    await p.page.waitForSelector('.modal')
    await p.run(600)
  },
  'dialog-autostart': async (p) => {
    await p.handle('autostart_enable', () => Promise.reject(new Error('denied')))
    await click('.autostart-row .switch')(p)
  },
  tooltip: async (p) => {
    await p.page.locator('.hint').hover()
    await p.run(600)
  },
}

async function panelShots(env) {
  for (const [language, prefix] of [['zh-CN', 'panel'], ['en', 'panel-en']])
  for (const theme of ['light', 'dark']) {
    for (const [name, act] of Object.entries(panelScenarios)) {
      const p = await openPage(env, {
        path: '/',
        viewport: { width: 700, height: 550 },
        storage: { twl_theme_mode: theme, twl_traffic_stats: WEEK(), twl_music_ctrl: 'true', twl_language: language },
        handlers: { get_network_stats: (a, n) => [1e9 + n * 1.6e6 + Math.round(Math.sin(n) * 6e5), 5e8 + n * 52000] },
      })
      await p.run(16000)
      await act(p)
      await p.page.screenshot({ path: join(OUT, `${prefix}-${theme}-${name}.png`), animations: 'disabled' })
      const errors = p.logs.filter((l) => l.type === 'pageerror')
      if (errors.length) console.log(name, theme, errors)
      await p.close()
    }
  }
}

// English adds the longest texts it has: the longest player name and a full battery.
const englishScenarios = {
  'music-idle-longest': { storage: { twl_music_ctrl: 'true', twl_target_player: 'netease' }, async act(p) {
    // Drawn again at the window's size: the line is measured for the marquee as the view mounts.
    await p.fire('control-music-ctl', { enabled: true })
    await p.run(2500)
  } },
  'music-expanded-idle': { storage: { twl_music_ctrl: 'true', twl_target_player: 'netease' }, async act(p) {
    await p.expandMusic(600)
  } },
  'toast-charge-full': { storage: {}, async act(p) {
    await p.run(1000)
    await p.fire('battery-event', { state: 'charging', percent: 100 })
    await p.run(50)
  } },
  'toast-offline': { storage: {}, async act(p) {
    await p.handle('get_network_latency', () => { throw new Error('Timeout') })
    for (let t = 0; t < 12000 && !(await p.count('.toast-text')); t += 100) await p.run(100)
  } },
}

// The island's language: the host's system language, file names prefixed for English.
const ISLAND_LANGUAGES = { 'zh-CN': { prefix: '', extra: {} }, en: { prefix: 'en-', extra: englishScenarios } }

// The menu is native: the host draws the texts the page sends. Drawn here in a plain menu's
// proportions so their lengths can be looked at.
const MENU_STATES = {
  rest: {},
  'glow-locked': { twl_glow_border: 'true', twl_position_locked: 'true' },
  pinned: { twl_pin_taskbar: 'true' },
}
async function menuShots(env, language) {
  const { prefix } = ISLAND_LANGUAGES[language]
  for (const [name, storage] of Object.entries(MENU_STATES)) {
    const p = await openPage(env, { storage, handlers: { get_system_language: new Function(`return () => '${language}'`)() } })
    await p.run(1000)
    await p.page.mouse.click(30, 15, { button: 'right' })
    await p.run(10)
    const items = (await p.calls('menu_popup')).at(-1).args.items
    await p.page.setViewportSize({ width: 320, height: 200 })
    await p.page.setContent(`<style>
      body { margin: 8px; background: #ddd; font: 14px system-ui, sans-serif; }
      ul { display: inline-block; list-style: none; margin: 0; padding: 4px 0; background: #fff;
           border: 1px solid #bbb; border-radius: 6px; box-shadow: 0 2px 8px #0003; }
      li { padding: 6px 24px; white-space: nowrap; } li.off { color: #999; }
    </style><ul>${items.map((i) => `<li class="${i.enabled ? '' : 'off'}"></li>`).join('')}</ul>`)
    await p.page.locator('li').evaluateAll((lis, texts) => lis.forEach((li, i) => (li.textContent = texts[i])), items.map((i) => i.text))
    await p.page.locator('ul').screenshot({ path: join(OUT, `${prefix}menu-${name}.png`) })
    await p.close()
  }
}

const env = await launch()
const only = process.env.TWL_SHOTS
const languages = only === 'panel' ? [] : only === 'island-en' ? ['en'] : Object.keys(ISLAND_LANGUAGES)
try {
  for (const language of languages) {
    const { prefix, extra } = ISLAND_LANGUAGES[language]
    const handlers = { get_system_language: new Function(`return () => '${language}'`)() }
    for (const theme of ['black', 'white']) {
      for (const [name, sc] of Object.entries({ ...scenarios, ...extra })) {
        const p = await openPage(env, { storage: { twl_island_theme: theme, ...sc.storage }, handlers, scale: 2 })
        await p.page.addStyleTag({ content: BACKDROP })
        await p.run(900)
        await p.settleSize()
        await sc.act(p)
        await p.settleSize()
        await p.run(700)
        await p.page.screenshot({ path: join(OUT, `${prefix}${theme}-${name}.png`), animations: 'disabled' })
        const errors = p.logs.filter((l) => l.type === 'error' || l.type === 'pageerror')
        if (errors.length) console.log(name, theme, language, errors)
        await p.close()
      }
    }
    await menuShots(env, language)
  }
  if (!only?.startsWith('island')) await panelShots(env)
} finally {
  await env.close()
}
console.log(`shots written to ${OUT}`)

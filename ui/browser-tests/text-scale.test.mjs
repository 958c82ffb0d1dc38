// Larger text: the panel and the island at the desktop's text scale 1, 1.25 and 1.5 in both
// languages. The panel's webview zooms the whole page and its window grows by the same factor
// up to the screen's room (the host's rule), so each view is laid out in the window's size over
// the factor; the island's webview zooms its text only, in capsules of unchanged size. Nothing
// may be cut, leave its box or overlap; at 1 the statistics view fits its 550 px window.
import { openPage } from './harness.mjs'
import { layoutFaults } from './layout-check.mjs'
import { yes } from './assert.mjs'

const FACTORS = [1, 1.25, 1.5]
const LANGS = { zh: { get_system_language: () => 'zh-CN' }, en: { get_system_language: () => 'en' } }
const PANEL = { width: 700, height: 550 }
// A common small laptop (1366 × 768 less a taskbar, less the frame's allowance) and a small
// netbook, whose room cuts the window at 1.5 and the page scrolls.
const ROOMS = { laptop: { width: 1350, height: 680 }, netbook: { width: 1008, height: 520 } }

/** The panel's window at a factor within a room, as the host's rule sizes it. */
const windowSize = (f, room) => ({
  width: Math.min(Math.round(PANEL.width * f), room.width),
  height: Math.min(Math.round(PANEL.height * f), room.height),
})

const WEEK = () => {
  const stats = {}
  for (let d = 0; d < 9; d++) {
    const day = new Date(2025, 2, 1 - d)
    const key = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`
    stats[key] = { up: (d + 1) * 937e6, down: (9 - d) * 41e9 + 123456 }
  }
  return JSON.stringify(stats)
}

const click = (sel) => async (p) => {
  await p.page.locator(sel).click()
  await p.run(300)
}
export const panelViews = {
  settings: async () => {},
  stats: click('.stats-toggle'),
  'island settings': click('.island-settings-btn'),
  dialog: async (p) => {
    p.setRelease({ status: 200, body: { tag_name: 'v2.10.0', html_url: 'https://example.invalid/r' } })
    await p.page.locator('.update-link').click()
    await p.page.waitForSelector('.modal')
    await p.run(600)
  },
}

export async function openPanel(env, { lang, f, room, theme = 'light' }) {
  const size = windowSize(f, room)
  const p = await openPage(env, {
    path: '/',
    viewport: { width: Math.floor(size.width / f), height: Math.floor(size.height / f) },
    scale: f,
    handlers: { ...LANGS[lang], get_network_stats: (a, n) => [1e9 + n * 9.87e8, 5e8 + n * 1.23e8] },
    storage: { twl_theme_mode: theme, twl_traffic_stats: WEEK(), twl_music_ctrl: 'true' },
  })
  await p.run(1500)
  return p
}

function noFaults(bad) {
  yes(bad.length === 0, `\n${bad.slice(0, 12).join('\n')}${bad.length > 12 ? `\n… ${bad.length - 12} more` : ''}`)
}

export const islandViews = {
  download: { act: (p) => p.run(2000) },
  upload: {
    act: async (p) => {
      await p.run(5200)
      await p.run(600) // the item's swap runs on animation frames
    },
  },
  hardware: { storage: { twl_hardware_mon: 'true' }, act: (p) => p.run(2000) },
  music: {
    storage: { twl_music_ctrl: 'true' },
    act: async (p) => {
      await p.handle('fetch_netease_music_info', () => ['Bohemian Rhapsody (Remastered 2011)', 'Queen', true])
      await p.run(2500)
    },
  },
  'music expanded': {
    storage: { twl_music_ctrl: 'true' },
    act: async (p) => {
      await p.handle('fetch_netease_music_info', () => ['一首名字非常非常长的歌曲，需要省略才能放下', '某位名字很长的歌手和他的乐队', true])
      await p.expandMusic(600)
      // The one-line text fades out in real time as the block fades in.
      await p.page.waitForFunction(() => getComputedStyle(document.querySelector('.line-text')).opacity === '0', null, { timeout: 5000 })
    },
  },
  notification: {
    storage: { twl_msg_notify: 'true' },
    act: async (p) => {
      await p.handle('fetch_latest_notification', (a, n) =>
        n === 0 ? { app_name: '微信', title: '张三和李四的工作群聊', body: '晚上一起吃饭吗？我订了七点的位置，大家早点到', aumid: 'x' } : null)
      for (let t = 0; t < 6000 && !(await p.count('.msg-box')); t += 500) await p.run(500)
      await p.settleSize()
    },
  },
  volume: {
    act: async (p, lang) => {
      await p.run(1000)
      await p.fire('system-event', lang === 'zh' ? '当前系统音量 40%' : 'System volume 40%')
      await p.run(400)
      await p.settleSize()
    },
  },
  'battery full': {
    act: async (p) => {
      await p.run(1000)
      await p.fire('battery-event', { state: 'charging', percent: 100 })
      await p.run(400)
      await p.settleSize()
    },
  },
}

export async function openIsland(env, { lang, f, view }) {
  const { storage = {}, act } = islandViews[view]
  const p = await openPage(env, {
    textZoom: f,
    handlers: { ...LANGS[lang], get_network_stats: (a, n) => [1e9 + n * 9.87e8, 5e8 + n * 1.23e9], get_hardware_stats: () => [100, 31.9e9, 32e9] },
    storage,
  })
  await act(p, lang)
  return p
}

export const tests = {
  async 'panel: at 1 every view fits its 550 px window in both languages'(env) {
    const bad = []
    for (const lang of Object.keys(LANGS))
      for (const [view, show] of Object.entries(panelViews)) {
        const p = await openPanel(env, { lang, f: 1, room: ROOMS.laptop })
        await show(p)
        const height = await p.page.evaluate(() => document.scrollingElement.scrollHeight)
        if (height > PANEL.height) bad.push(`${lang} ${view}: ${height} px tall`)
        await p.close()
      }
    noFaults(bad)
  },

  async 'panel: nothing cut, out of its card or overlapping at 1, 1.25 and 1.5; the footer reached by scrolling'(env) {
    const bad = []
    for (const [roomName, room] of Object.entries(ROOMS))
      for (const f of FACTORS)
        for (const lang of Object.keys(LANGS))
          for (const [view, show] of Object.entries(panelViews)) {
            if (roomName === 'netbook' && f !== 1.5) continue
            const p = await openPanel(env, { lang, f, room })
            await show(p)
            const where = `${roomName} ${f} ${lang} ${view}`
            // The open dialog covers the page behind it: it alone is read.
            const root = view === 'dialog' ? '.modal' : '.panel-page'
            for (const fault of await p.page.evaluate(layoutFaults, root)) bad.push(`${where}: ${fault}`)
            const sideways = await p.page.evaluate(() => document.scrollingElement.scrollWidth - innerWidth)
            if (sideways > 0) bad.push(`${where}: the page scrolls sideways by ${sideways} px`)
            if (view !== 'dialog') {
              const link = p.page.locator('.update-link')
              await link.scrollIntoViewIfNeeded()
              const seen = await link.evaluate((el) => {
                const r = el.getBoundingClientRect()
                return r.top >= 0 && r.bottom <= innerHeight && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === el
              })
              if (!seen) bad.push(`${where}: "check for updates" not reachable by scrolling`)
            }
            await p.close()
          }
    noFaults(bad)
  },

  async 'island: texts end in an ellipsis or fit, never a clipped glyph, at 1, 1.25 and 1.5'(env) {
    const bad = []
    for (const f of FACTORS)
      for (const lang of Object.keys(LANGS))
        for (const view of Object.keys(islandViews)) {
          const p = await openIsland(env, { lang, f, view })
          for (const fault of await p.page.evaluate(layoutFaults, '.island-container')) bad.push(`${f} ${lang} ${view}: ${fault}`)
          await p.close()
        }
    noFaults(bad)
  },
}

// Accessibility of both pages: axe-core over every view in both themes and both languages, the
// keyboard walk of the panel with its visible focus, the dialog's focus, and the island's
// announcements.
import { readFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { openPage } from './harness.mjs'
import { eq, is, yes } from './assert.mjs'

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8')
const PANEL = { path: '/', viewport: { width: 700, height: 550 } }
const LANGS = { zh: { get_system_language: () => 'zh-CN' }, en: { get_system_language: () => 'en' } }

/** axe's violations of impact serious or critical, as "rule: target" lines. */
async function axeFindings(p) {
  await p.page.evaluate(AXE)
  // axe waits on timers of its own: the paused page clock runs meanwhile.
  const run = p.page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] })
    return r.violations.flatMap((v) => v.nodes.map((n) => ({ id: v.id, impact: n.impact ?? v.impact, target: n.target.join(' ') })))
  })
  let done = false
  void run.finally(() => (done = true))
  while (!done) await p.run(100)
  const found = await run
  return found.filter((f) => f.impact === 'serious' || f.impact === 'critical').map((f) => `${f.id}: ${f.target}`)
}

const panelViews = {
  settings: async () => {},
  stats: async (p) => {
    await p.page.locator('.stats-toggle').click()
    await p.run(100)
  },
  'island settings': async (p) => {
    await p.page.locator('.island-settings-btn').click()
    await p.run(100)
  },
  'island settings, notification access refused': async (p) => {
    await p.handle('get_notification_access', () => 'refused')
    await p.page.locator('.island-settings-btn').click()
    await p.run(100)
  },
  dialog: async (p) => {
    await p.page.locator('.update-link').click()
    await p.page.waitForSelector('.modal')
    await p.run(400)
  },
}

const islandViews = {
  speed: { act: async (p) => p.run(2000) },
  hardware: { storage: { twl_hardware_mon: 'true' }, act: async (p) => p.run(2000) },
  music: {
    storage: { twl_music_ctrl: 'true' },
    act: async (p) => {
      await p.handle('fetch_netease_music_info', () => ['晴天', '周杰伦', true])
      await p.run(2500)
    },
  },
  'music expanded': {
    storage: { twl_music_ctrl: 'true' },
    act: async (p) => {
      await p.handle('fetch_netease_music_info', () => ['晴天', '周杰伦', true])
      await p.expandMusic(600)
    },
  },
  notification: {
    storage: { twl_msg_notify: 'true' },
    act: async (p) => {
      await p.handle('fetch_latest_notification', (a, n) => (n === 0 ? { app_name: '微信', title: '张三', body: '晚上一起吃饭吗？', aumid: 'x' } : null))
      await p.run(2600)
      await p.settleSize()
    },
  },
  toast: {
    act: async (p) => {
      await p.fire('battery-event', { state: 'discharging', percent: 12 })
      await p.run(400)
      await p.settleSize()
    },
  },
}

/** Findings counted per view and rule, one line per view: short enough to read in a failure. */
function noFindings(bad) {
  const byView = new Map()
  for (const { view, finding } of bad) {
    const rule = finding.split(':')[0]
    const rules = byView.get(view) ?? new Map()
    rules.set(rule, (rules.get(rule) ?? 0) + 1)
    byView.set(view, rules)
  }
  const lines = [...byView].map(([view, rules]) => `${view}: ${[...rules].map(([r, n]) => `${r} x${n}`).join(', ')}`)
  const first = bad.slice(0, 6).map((b) => `${b.view}: ${b.finding}`)
  yes(bad.length === 0, `\n${lines.join('\n')}\nfirst findings:\n${first.join('\n')}`)
}

export const tests = {
  async 'axe: every panel view, both themes, both languages: no serious or critical finding'(env) {
    const bad = []
    for (const [lang, handlers] of Object.entries(LANGS))
      for (const theme of ['light', 'dark'])
        for (const [view, show] of Object.entries(panelViews)) {
          const p = await openPage(env, { ...PANEL, handlers, storage: { twl_theme_mode: theme } })
          await p.run(0)
          await show(p)
          for (const finding of await axeFindings(p)) bad.push({ view: `${lang} ${theme} ${view}`, finding })
          await p.close()
        }
    noFindings(bad)
  },

  async 'axe: every island view, both island colours, both languages: no serious or critical finding'(env) {
    const bad = []
    for (const [lang, handlers] of Object.entries(LANGS))
      for (const colour of ['black', 'white'])
        for (const [view, { storage = {}, act }] of Object.entries(islandViews)) {
          const p = await openPage(env, { handlers, storage: { ...storage, twl_island_theme: colour } })
          await act(p)
          for (const finding of await axeFindings(p)) bad.push({ view: `${lang} ${colour} ${view}`, finding })
          await p.close()
        }
    noFindings(bad)
  },

  async 'the keyboard walks the panel: every stop named, in order, with a visible focus ring'(env) {
    for (const theme of ['light', 'dark']) {
      const p = await openPage(env, { ...PANEL, handlers: LANGS.zh, storage: { twl_theme_mode: theme } })
      await p.run(300)
      const stops = []
      for (let i = 0; i < 16; i++) {
        await p.page.keyboard.press('Tab')
        const focused = p.page.locator(':focus')
        if (!(await focused.count())) break
        const name = (await focused.ariaSnapshot()).split('\n')[0].replace(/^- /, '').replace(/:$/, '')
        // The ring is what changes on screen between focused and not focused.
        const box = await p.page.evaluate(() => {
          const el = document.activeElement
          const r = (el.closest('.switch') ?? el).getBoundingClientRect()
          return { x: Math.max(0, r.x - 6), y: Math.max(0, r.y - 6), width: r.width + 12, height: r.height + 12 }
        })
        const withRing = await p.page.screenshot({ clip: box })
        await p.page.evaluate(() => {
          window.__stop = document.activeElement
          window.__stop.blur()
        })
        const without = await p.page.screenshot({ clip: box })
        await p.page.evaluate(() => window.__stop.focus())
        stops.push(withRing.equals(without) ? `${name} (no visible focus)` : name)
      }
      eq(
        stops,
        [
          'button "灵动岛设置"',
          'switch "灵动岛开关" [checked]',
          'button "数据统计"',
          'img "近 15 秒下载速度，当前 0 B/s"',
          'combobox "语言"',
          'combobox "主题颜色"',
          'switch "开机自启动"',
          'note "若要在全屏游戏中使用灵动岛建议关闭此项"',
          'switch "置于任务栏"',
          'slider "灵动岛不透明度": "100"',
          'button "Tidewell Studio"',
          'button "官方网站"',
          'button "开源数据"',
          'button "检查更新"',
        ],
        theme,
      )
      await p.close()
    }
  },

  async 'the dialog takes the focus, keeps it, closes on Escape and gives it back'(env) {
    const p = await openPage(env, { ...PANEL, handlers: LANGS.zh })
    await p.run(300)
    await p.page.locator('.update-link').focus()
    await p.page.keyboard.press('Enter')
    await p.page.waitForSelector('.modal')
    await p.run(400)
    const focusedIn = () => p.page.evaluate(() => [!!document.activeElement.closest('.modal'), document.activeElement.textContent.trim()])
    eq(await focusedIn(), [true, '确定'])
    is(await p.page.locator('[role=dialog]').getAttribute('aria-labelledby'), 'panel-dialog-title')
    for (const key of ['Tab', 'Shift+Tab', 'Tab']) {
      await p.page.keyboard.press(key)
      eq(await focusedIn(), [true, '确定'], key)
    }
    await p.page.keyboard.press('Escape')
    await p.run(400)
    is(await p.count('.modal'), 0)
    yes(await p.page.evaluate(() => document.activeElement.classList.contains('update-link')), 'focus back on the link')
    await p.close()
  },

  async 'the capsule groups are radio groups the arrow keys move through'(env) {
    const p = await openPage(env, { ...PANEL, handlers: LANGS.en })
    await p.run(300)
    await p.page.locator('.island-settings-btn').click()
    await p.run(100)
    const chosen = () => p.page.locator('.players [aria-checked=true]').innerText()
    is(await p.page.locator('.players').getAttribute('role'), 'radiogroup')
    is(await chosen(), 'NetEase')
    await p.page.locator('.players [tabindex="0"]').focus()
    await p.page.keyboard.press('ArrowLeft')
    await p.run(100)
    is(await chosen(), 'Any player')
    is(await p.storage('twl_target_player'), 'any')
    await p.page.keyboard.press('ArrowLeft')
    await p.run(100)
    is(await chosen(), 'EchoMusic')
    is(await p.storage('twl_target_player'), 'echo')
    await p.page.keyboard.press('Home')
    await p.run(100)
    is(await chosen(), 'NetEase')
    eq(await p.page.locator('.players .capsule').evaluateAll((b) => b.map((x) => x.tabIndex)), [0, -1, -1, -1, -1, -1, -1])
    await p.close()
  },

  async 'the island: resting content in words, messages announced once, never the speed'(env) {
    const p = await openPage(env, { handlers: LANGS.zh, storage: { twl_msg_notify: 'true' } })
    await p.handle('get_network_stats', (a, n) => [1e9 + n * 1.6e6, 5e8 + n * 20000])
    await p.run(2000)
    const live = () => p.text('[role=status]')
    const resting = () => p.page.locator('.island-spoken:not([role])').textContent()
    yes(/^下载速度 \d/.test(await resting()), await resting())
    is(await live(), '')
    await p.handle('fetch_latest_notification', (a, n) => (n === 0 ? { app_name: '微信', title: '张三', body: '晚上一起吃饭吗？', aumid: 'x' } : null))
    await p.run(2600)
    is(await live(), '微信: 张三: 晚上一起吃饭吗？')
    is(await resting(), '')
    await p.run(8000)
    is(await live(), '')
    await p.fire('battery-event', { state: 'discharging', percent: 12 })
    await p.run(400)
    yes((await live()).includes('12%'), await live())
    await p.close()
  },

  async 'the island by keyboard: Escape folds the music view; Shift+F10 and the Menu key open the menu once'(env) {
    const p = await openPage(env, { handlers: LANGS.zh, storage: { twl_music_ctrl: 'true' } })
    await p.handle('fetch_netease_music_info', () => ['晴天', '周杰伦', true])
    await p.run(2500)
    await p.settleSize()
    await p.page.locator('.music-ctl-box').focus()
    await p.page.keyboard.press('Enter')
    await p.run(150)
    await p.settleSize()
    await p.run(600)
    eq(await p.lastTarget(), [320, 115])
    eq(await p.page.locator('.ctl-btn').evaluateAll((b) => b.map((x) => x.getAttribute('aria-label'))), ['上一首', '暂停', '下一首'])
    await p.page.keyboard.press('Escape')
    await p.run(100)
    eq(await p.lastTarget(), [260, 42])
    for (const key of ['Shift+F10', 'ContextMenu']) {
      await p.clearCalls()
      await p.page.keyboard.press(key)
      await p.run(100)
      const menus = await p.calls('menu_popup')
      is(menus.length, 1, key)
      yes(menus[0].args.items.length === 5, key)
    }
    await p.close()
  },
}


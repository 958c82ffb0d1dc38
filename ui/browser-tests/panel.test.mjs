// The main panel against the fake host: start-up, the island settings rules, autostart, the update
// check (answered on loopback), the status card's poll and the statistics it keeps, the panel in
// English and its language selector.
import { openPage } from './harness.mjs'
import { eq, is, yes } from './assert.mjs'

// The main window's fixed size.
const PANEL = { path: '/', viewport: { width: 700, height: 550 } }

async function openPanel(env, opts = {}) {
  const p = await openPage(env, { ...PANEL, ...opts })
  await p.run(0)
  return p
}

const checked = (p, item) => p.page.locator(`.${item}-item input`).isChecked()
const toggle = async (p, item) => {
  await p.page.locator(`.${item}-item .switch`).click()
  await p.run(0)
}
const openIslandSettings = async (p) => {
  await p.page.locator('.island-settings-btn').click()
  await p.run(0)
}
const dialogText = async (p) =>
  (await p.count('.modal')) ? [await p.text('.modal-title'), await p.text('.modal-message')] : null
const todayKey = (p) =>
  p.page.evaluate(() => {
    const d = new Date()
    const pad = (n) => String(n).padStart(2, '0')
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`
  })
/** Whether a canvas inside `selector` has a pixel of this colour (within a small tolerance). */
const canvasHas = (p, selector, [r, g, b]) =>
  p.page.evaluate(
    ([sel, r, g, b]) => {
      const c = document.querySelector(`${sel} canvas`)
      if (!c) return false
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data
      for (let i = 0; i < data.length; i += 4)
        if (Math.abs(data[i] - r) < 6 && Math.abs(data[i + 1] - g) < 6 && Math.abs(data[i + 2] - b) < 6 && data[i + 3] > 200)
          return true
      return false
    },
    [selector, r, g, b],
  )

/**
 * Every visible text that does not fit: a text outside the box that holds it (cut off, or over its
 * neighbour), or any element outside the window. Charts draw on canvas and are left out.
 */
const misfits = (p) =>
  p.page.evaluate(() => {
    const bad = []
    const name = (el) => el.tagName.toLowerCase() + (el.classList.length ? `.${[...el.classList].join('.')}` : '')
    const outside = (r, b) => r.left < b.left - 0.5 || r.right > b.right + 0.5 || r.top < b.top - 0.5 || r.bottom > b.bottom + 0.5
    const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight }
    for (const el of document.querySelectorAll('.panel-page *')) {
      if (el.closest('.sparkline, .week-chart, svg, .red-dot')) continue
      if (!el.checkVisibility({ visibilityProperty: true, opacityProperty: true })) continue
      const r = el.getBoundingClientRect()
      if (r.width > 0 && outside(r, view)) bad.push(`${name(el)} leaves the window`)
      let box = el
      while (getComputedStyle(box).display === 'inline') box = box.parentElement
      for (const node of el.childNodes) {
        if (node.nodeType !== Node.TEXT_NODE || !node.textContent.trim()) continue
        const range = document.createRange()
        range.selectNodeContents(node)
        if (outside(range.getBoundingClientRect(), box.getBoundingClientRect()))
          bad.push(`"${node.textContent.trim()}" leaves ${name(box)}`)
      }
    }
    return bad
  })
/** The page's visible text with any Chinese left in it (the selector names 简体中文 in its own words). */
const chineseIn = (p) =>
  p.page.evaluate(() => (document.body.innerText.replace('简体中文', '').match(/[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]+/g) ?? []))
/** A fingerprint of what a chart's canvas shows. */
const canvasPrint = (p, selector) =>
  p.page.evaluate((sel) => {
    const data = document.querySelector(`${sel} canvas`).getContext('2d').getImageData(0, 0, 600, 300).data
    let h = 0
    for (let i = 0; i < data.length; i += 7) h = (h * 31 + data[i]) | 0
    return h
  }, selector)
const english = { get_system_language: () => 'en' }

export const tests = {
  async 'with an empty store the panel starts light, opacity 100, black island, NetEase, every switch off'(env) {
    const p = await openPanel(env)
    eq((await p.calls()).slice(0, 5).map((c) => [c.name, c.args]), [
      ['restore_store', { store: '{}' }],
      ['get_system_language', {}],
      ['set_target_player', { player: 'netease' }],
      ['set_language', { choice: 'system' }],
      ['app_version', {}],
    ])
    is(await p.page.locator('.language-select').inputValue(), 'system')
    is(await p.page.evaluate(() => document.documentElement.classList.contains('dark-theme')), false)
    is(await p.page.locator('.theme-select').inputValue(), 'light')
    yes((await p.text('.opacity-row .desc')).includes('(100%)'))
    is(await p.text('.subtitle'), 'TWL 桌面灵动岛组件 v2.3.9')
    is(await p.text('.footer-version'), 'TWLPRO v2.3.9')
    is(await p.text('.notice'), '由 Tidewell Studio 用心制作')
    is(await p.text('.status-badge'), '已开启') // the probe's first answer was true
    is(await p.text('.update-link'), '检查更新')
    await openIslandSettings(p)
    is(await p.text('.players .capsule.active'), '网易云')
    is(await p.text('.colours .capsule.active'), '暗色')
    for (const item of ['music', 'notify', 'hardware', 'silent', 'rotation']) is(await checked(p, item), false, item)
    is(await p.storage('twl_island_opacity'), null) // reading writes nothing
    await p.close()
  },

  async 'an island that never answers true is off after six probes'(env) {
    const p = await openPanel(env, { handlers: { is_widget_visible: (a, n) => (n === 2 ? Promise.reject(new Error('x')) : false) } })
    await p.run(900)
    is((await p.calls('is_widget_visible')).length, 5)
    await p.run(300)
    is((await p.calls('is_widget_visible')).length, 6)
    is(await p.text('.status-badge'), '已关闭')
    await p.page.locator('.island-switch').click()
    eq(await p.emitted('control-island-visibility').then((e) => e.map((x) => x.payload)), [{ show: true }])
    is(await p.text('.status-badge'), '已开启')
    await p.fire('island-status-sync', { visible: false })
    is(await p.text('.status-badge'), '已关闭')
    await p.close()
  },

  async 'hardware monitoring and music control exclude each other and music comes back'(env) {
    const p = await openPanel(env, { storage: { twl_music_ctrl: 'true' } })
    await openIslandSettings(p)
    await p.clearCalls()
    await toggle(p, 'hardware')
    eq([await checked(p, 'music'), await checked(p, 'hardware')], [false, true])
    eq([await p.storage('twl_music_ctrl'), await p.storage('twl_hardware_mon')], ['false', 'true'])
    await toggle(p, 'hardware')
    eq([await checked(p, 'music'), await checked(p, 'hardware')], [true, false])
    eq((await p.emitted()).map((e) => [e.event, e.payload.enabled]), [
      ['control-hardware-mon', true],
      ['control-music-ctl', false],
      ['control-hardware-mon', false],
      ['control-music-ctl', true],
    ])
    yes(p.console('音乐控制器状态切换为:').length === 2)
    await p.close()
  },

  async 'rotation turns silent mode off and greys three switches; notifications stay usable'(env) {
    const p = await openPanel(env, { storage: { twl_msg_mode: 'true', twl_msg_notify: 'true' } })
    await openIslandSettings(p)
    await p.clearCalls()
    await toggle(p, 'rotation')
    eq((await p.emitted()).map((e) => [e.event, e.payload.enabled]), [
      ['control-rotation-mode', true],
      ['control-msg-mode', false],
    ])
    for (const item of ['music', 'hardware', 'silent']) {
      is(await p.page.locator(`.${item}-item input`).isDisabled(), true, item)
      is(await p.text(`.${item}-item .desc`), '轮换开启中，已禁用')
      // the dimming eases in real time, not on the page clock
      await p.page.waitForFunction((sel) => getComputedStyle(document.querySelector(sel)).opacity === '0.6', `.${item}-item`)
    }
    await p.page.locator('.music-item .switch').click({ force: true })
    is(await checked(p, 'music'), false)
    is(await p.page.locator('.notify-item input').isDisabled(), false)
    await toggle(p, 'notify')
    is(await p.storage('twl_msg_notify'), 'false')
    is((await p.emitted()).length, 2) // notifications send nothing
    await p.close()
  },

  async 'silent mode forces notifications on, stored, without an event'(env) {
    const p = await openPanel(env)
    await openIslandSettings(p)
    await p.clearCalls()
    await toggle(p, 'silent')
    is(await checked(p, 'notify'), true)
    is(await p.storage('twl_msg_notify'), 'true')
    eq((await p.emitted()).map((e) => e.event), ['control-msg-mode'])
    await p.close()
  },

  async 'island colour, player, opacity and taskbar placement store then announce'(env) {
    const p = await openPanel(env, { handlers: { set_target_player: (a, n) => (n === 1 ? Promise.reject(new Error('x')) : null) } })
    await p.page.locator('.opacity-range').fill('40')
    await p.page.locator('.opacity-row .switch').click()
    await openIslandSettings(p)
    await p.page.locator('.colours .capsule[data-value="white"]').click()
    await p.page.locator('.colours .capsule[data-value="white"]').click() // already active: nothing
    await p.page.locator('.players .capsule[data-value="qqmusic"]').click()
    await p.run(0)
    eq((await p.emitted()).map((e) => [e.event, e.payload]), [
      ['control-island-opacity', { opacity: 40 }],
      ['control-pin-taskbar', { enabled: true }],
      ['control-island-theme', { theme: 'white' }],
    ])
    eq(
      await Promise.all(['twl_island_opacity', 'twl_pin_taskbar', 'twl_island_theme', 'twl_target_player'].map((k) => p.storage(k))),
      ['40', 'true', 'white', 'qqmusic'],
    )
    is(p.console('切换平台失败').length, 1)
    is(await p.text('.players .capsule.active'), 'QQ音乐')
    await p.close()
  },

  async 'a refused autostart change reverts the switch and shows "设置失败"'(env) {
    const p = await openPanel(env, { handlers: { autostart_enable: () => Promise.reject(new Error('denied')) } })
    await p.page.locator('.autostart-row .switch').click()
    await p.run(0)
    is(await p.page.locator('.autostart-row input').isChecked(), false)
    eq(await dialogText(p), ['设置失败', '无法修改开机自启动状态，请检查系统权限。'])
    is(await p.count('.modal .cancel'), 0)
    await p.page.locator('.modal .ok').click()
    await p.run(300)
    is(await p.count('.modal'), 0)
    await p.close()
  },

  async 'the update check: every outcome and its dialog'(env) {
    const cases = [
      [{ status: 404 }, ['检查更新', '未找到可用版本'], false],
      [{ status: 403 }, ['检查更新', '检查更新失败，请稍后再试'], false],
      [{ status: 200, body: { tag_name: 'v2.3.9', html_url: 'x' } }, ['提示', '当前已是最新版本！'], false],
      ['refuse', ['网络错误', '请求失败，请检查您的网络连接'], false],
    ]
    const p = await openPanel(env)
    for (const [answer, dialog, dot] of cases) {
      p.setRelease(answer)
      await p.page.locator('.update-link').click()
      await p.page.waitForSelector('.modal')
      eq(await dialogText(p), dialog, JSON.stringify(answer))
      is(await p.count('.red-dot'), dot ? 1 : 0)
      await p.page.locator('.overlay').click({ position: { x: 5, y: 5 } }) // the backdrop closes
      await p.run(300)
      is(await p.count('.modal'), 0)
    }
    is(p.console('检查更新时出错:').length, 3)
    yes(p.release.requests >= 5) // the silent check and four by the user
    await p.close()
  },

  async 'a newer release sets the red dot; the confirm dialog opens its page and clears it'(env) {
    const release = { status: 200, body: { tag_name: 'v2.10.0', html_url: 'https://example.invalid/r/v2.10.0' } }
    const p = await openPanel(env, { release })
    await p.page.waitForSelector('.red-dot') // the silent check found it
    is(await p.text('.update-link'), '检测到新版本')
    await p.page.locator('.update-link').click()
    await p.page.waitForSelector('.modal')
    eq(await dialogText(p), ['发现新版本', '发现新版本 v2.10.0！当前版本为 v2.3.9。是否前往 GitHub 下载更新？'])
    await p.page.locator('.modal .cancel').click()
    await p.run(300)
    eq(await p.calls('open_url'), [])
    await p.page.locator('.update-link').click()
    await p.page.waitForSelector('.modal')
    await p.page.locator('.modal .ok').click()
    await p.run(0)
    eq((await p.calls('open_url')).map((c) => c.args), [{ url: 'https://example.invalid/r/v2.10.0' }])
    is(await p.count('.red-dot'), 0)
    await p.close()
  },

  async 'a release service that never answers times out after 10 s, one check at a time'(env) {
    const p = await openPanel(env, { release: 'hang' })
    await p.page.locator('.update-link').click()
    await p.run(0)
    is(await p.text('.update-link'), '检查中...')
    await p.page.locator('.update-link').click({ force: true }) // ignored while checking
    await p.run(9900)
    is(await p.count('.modal'), 0)
    await p.run(200)
    await p.page.waitForSelector('.modal')
    eq(await dialogText(p), ['网络超时', '连接 GitHub 超时，请检查网络或稍后再试'])
    is(await p.text('.update-link'), '检查更新')
    is(p.release.requests, 2) // the silent check and one by the user
    await p.close()
  },

  async 'the status card: first poll records totals; five counted samples are saved; idle seconds make no day'(env) {
    // received grows 3 MiB a second, sent 1536 bytes, except in seconds 3 to 5 (idle)
    const p = await openPanel(env, {
      handlers: {
        get_network_stats: (a, n) => {
          const busy = Math.min(n, 2) + Math.max(0, n - 5)
          return [1e9 + busy * 3 * 1048576, 5e8 + busy * 1536]
        },
      },
    })
    eq([await p.text('.upload-text'), await p.text('.download-text')], ['0 B/s', '0 B/s'])
    await p.run(1000)
    eq([await p.text('.upload-text'), await p.text('.download-text')], ['1.5 KB/s', '3.0 MB/s'])
    await p.run(4000) // samples 1, 2 counted; 3, 4, 5 idle
    is(await p.text('.download-text'), '0 B/s')
    is(await p.storage('twl_traffic_stats'), null)
    await p.run(2000) // 6, 7 counted: four in all
    is(await p.storage('twl_traffic_stats'), null)
    await p.run(1000) // the fifth
    const day = await todayKey(p)
    eq(JSON.parse(await p.storage('twl_traffic_stats')), { [day]: { up: 5 * 1536, down: 5 * 3 * 1048576 } })
    await p.close()
  },

  async 'the status card takes the totals the island\'s feed pushes, and polls again only once they stop'(env) {
    const p = await openPanel(env, { handlers: { get_network_stats: (a, n) => [1e9 + n * 1000, 5e8] } })
    await p.run(1000) // two polls while the island sends nothing
    is((await p.calls('get_network_stats')).length, 2)
    const day = await todayKey(p)
    // The host sends the totals every 800 ms (4 KiB down a time: 5 KB/s), hidden panel or not.
    let received = 1e9 + 1000
    for (let n = 0; n < 10; n++) {
      received += 4096
      await p.fire('island-feed', { net: [received, 5e8 + n * 800], ...(n === 4 ? { latency: 20 } : {}) })
      await p.fire('island-feed', { music: { title: 'x' } }) // events without totals change nothing
      await p.run(800)
    }
    is((await p.calls('get_network_stats')).length, 2)
    eq([await p.text('.download-text'), await p.text('.upload-text')], ['5.0 KB/s', '1000 B/s'])
    await p.page.locator('.stats-toggle').click() // saves
    await p.run(0)
    eq(JSON.parse(await p.storage('twl_traffic_stats')), { [day]: { up: 9 * 800, down: 1000 + 10 * 4096 } })
    await p.page.locator('.stats-toggle').click()
    await p.run(3000) // no totals for 2 s: the card asks again
    yes((await p.calls('get_network_stats')).length > 2)
    await p.close()
  },

  async 'the statistics card: boxes, seven-day chart, saving on every switch'(env) {
    const p = await openPanel(env, { handlers: { get_network_stats: (a, n) => [1e9 + n * 1536, 5e8] } })
    const day = await todayKey(p)
    await p.page.evaluate(([k]) => localStorage.removeItem(k), ['twl_traffic_stats'])
    await p.run(2000)
    await p.page.locator('.stats-toggle').click()
    await p.run(0)
    is(await p.text('.stats-toggle'), '退出')
    eq(JSON.parse(await p.storage('twl_traffic_stats')), { [day]: { up: 0, down: 3072 } })
    eq(await p.page.locator('.box').allInnerTexts().then((t) => t.map((x) => x.replace(/\s+/g, ' '))), [
      '总上传 0 B',
      '总下载 3 KB',
      '本月流量 3 KB',
    ])
    yes(await p.count('.week-chart canvas'))
    await p.run(1000)
    is(await p.text('.box-down .box-value'), '4.5') // the boxes follow every sample
    await p.page.locator('.chart-type').selectOption('line')
    await p.page.locator('.stats-toggle').click()
    await p.run(0)
    is(await p.count('.week-chart'), 0)
    is(JSON.parse(await p.storage('twl_traffic_stats'))[day].down, 4608)
    await p.close()
  },

  async 'a corrupt statistics text starts empty, is reported, and the next save replaces it'(env) {
    const p = await openPanel(env, {
      storage: { twl_traffic_stats: '{"2025-02-01": {"up": 1' },
      handlers: { get_network_stats: (a, n) => [1e9 + n * 100, 5e8] },
    })
    is(p.console('加载统计数据失败').length, 1)
    await p.page.locator('.stats-toggle').click()
    await p.run(0)
    is(await p.text('.box-down .box-value'), '0')
    const saved = JSON.parse(await p.storage('twl_traffic_stats'))
    eq(saved, {})
    await p.close()
  },

  async 'the charts draw in both themes and re-theme at once when the system scheme changes'(env) {
    const p = await openPanel(env, { storage: { twl_theme_mode: 'system' }, handlers: { get_network_stats: (a, n) => [1e9 + n * n * 200000, 5e8] } })
    await p.run(5000)
    yes(await canvasHas(p, '.sparkline', [0x3b, 0x82, 0xf6]), 'light sparkline')
    await p.page.emulateMedia({ colorScheme: 'dark' })
    // The browser reports a media query change at its next rendering step, in real time.
    const isDark = () => p.page.evaluate(() => document.documentElement.classList.contains('dark-theme'))
    for (let i = 0; i < 50 && !(await isDark()); i++) await new Promise((r) => setTimeout(r, 100))
    await p.run(100)
    is(await isDark(), true)
    yes(await canvasHas(p, '.sparkline', [0x60, 0xa5, 0xfa]), 'dark sparkline')
    yes(!(await canvasHas(p, '.sparkline', [0x3b, 0x82, 0xf6])), 'no light colour left')
    await p.page.locator('.stats-toggle').click()
    await p.run(100)
    yes(await canvasHas(p, '.week-chart', [0x34, 0xd3, 0x99]), 'dark download bars')
    await p.page.locator('.theme-select').waitFor({ state: 'detached' })
    await p.page.locator('.stats-toggle').click()
    await p.page.locator('.theme-select').selectOption('light')
    await p.run(100)
    is(await p.storage('twl_theme_mode'), 'light')
    yes(await canvasHas(p, '.sparkline', [0x3b, 0x82, 0xf6]), 'light again')
    await p.close()
  },

  async '"open-settings-panel" opens the island settings view and brings the window forward'(env) {
    const p = await openPanel(env)
    await p.clearCalls()
    await p.fire('open-settings-panel', null)
    await p.run(0)
    is(await p.count('.island-settings'), 1)
    eq((await p.names()).filter((n) => n.startsWith('window_')), ['window_show', 'window_restore', 'window_set_focus'])
    await p.page.locator('.island-settings-btn').click() // closing brings the cards and their charts back
    await p.run(0)
    yes(await p.count('.sparkline canvas'))
    await p.close()
  },
  async 'in English every view reads English and every text fits the 700 px window'(env) {
    const release = { status: 200, body: { tag_name: 'v2.10.0', html_url: 'https://example.invalid/r' } }
    const p = await openPanel(env, {
      release,
      storage: { twl_traffic_stats: JSON.stringify({ '2025-03-01': { up: 3 * 1048576, down: 1536e6 } }) },
      handlers: { ...english, autostart_enable: () => Promise.reject(new Error('denied')) },
    })
    await p.page.waitForSelector('.red-dot')
    is(await p.page.evaluate(() => document.documentElement.lang), 'en')
    eq(
      await Promise.all(['.subtitle', '.status-badge', '.status-card .card-title', '.settings-card .card-title', '.speed-label', '.update-link'].map((s) => p.text(s))),
      ['TWL desktop island v2.3.9', 'On', 'Live status', 'General', 'Upload speed', 'New version found'],
    )
    eq(await p.page.locator('.language-select option').allInnerTexts(), ['Follow system', '简体中文', 'English'])
    eq(await p.page.locator('.theme-select option').allInnerTexts(), ['Light', 'Dark', 'Follow system'])
    is(await p.text('.opacity-row .desc'), "Opacity of the island's background (100%)")
    is(await p.text('.notice'), 'Made with care by Tidewell Studio')
    const views = [
      ['general card', async () => {}],
      ['taskbar hint', async () => {
        await p.page.locator('.hint').hover()
        await p.page.locator('.tooltip-text').waitFor({ state: 'visible' })
        await new Promise((r) => setTimeout(r, 400)) // the hint fades in real time
      }],
      ['statistics card', async () => {
        await p.page.mouse.move(1, 1)
        await p.page.locator('.stats-toggle').click()
        await p.run(100)
        eq(await p.page.locator('.box-label').allInnerTexts(), ['Upload', 'Download', 'This month'])
        eq(await p.page.locator('.chart-type option').allInnerTexts(), ['Bars', 'Lines'])
      }],
      ['island settings', async () => {
        await p.page.locator('.stats-toggle').click()
        await openIslandSettings(p)
        eq(await p.page.locator('.players .capsule').allInnerTexts(), ['NetEase', 'Spotify', 'Apple', 'QQ Music', 'Kugou', 'EchoMusic', 'Any player'])
      }],
      ['island settings under rotation', async () => {
        await toggle(p, 'rotation')
        is(await p.text('.music-item .desc'), 'Off while rotating')
      }],
      ['autostart refused', async () => {
        await openIslandSettings(p)
        await p.page.locator('.autostart-row .switch').click()
        await p.run(300)
        eq(await dialogText(p), ['Setting failed', "Could not change starting at login. Please check the system's permissions."])
      }],
      ['newer release', async () => {
        await p.page.locator('.modal .ok').click()
        await p.run(300)
        await p.page.locator('.update-link').click()
        await p.page.waitForSelector('.modal .cancel')
        await p.run(300)
        eq(await dialogText(p), ['New version', 'Version v2.10.0 is out! You have v2.3.9. Download it from GitHub?'])
        eq(await p.page.locator('.modal button').allInnerTexts(), ['Cancel', 'OK'])
      }],
    ]
    for (const [view, show] of views) {
      await show()
      eq(await misfits(p), [], view)
      eq(await chineseIn(p), [], view)
    }
    await p.close()
  },

  async 'the language selector switches the panel at once, stores the choice, tells the host, then the island'(env) {
    // What the host sees when told: the page already switched and stored, the island not yet told.
    const p = await openPanel(env, {
      handlers: {
        set_language: () => {
          window.__atHost = [document.documentElement.lang, localStorage.getItem('twl_language'), window.__fake.emitted.length]
          return null
        },
      },
    })
    await p.clearCalls()
    await p.page.locator('.language-select').selectOption('en')
    await p.run(100)
    eq(
      await Promise.all(['.settings-card .card-title', '.language-label', '.autostart-row .title', '.update-link'].map((s) => p.text(s))),
      ['General', 'Language', 'Start at login', 'Check for updates'],
    )
    is(await p.storage('twl_language'), 'en')
    eq((await p.calls('set_language')).map((c) => c.args), [{ choice: 'en' }])
    eq(await p.page.evaluate(() => window.__atHost), ['en', 'en', 0])
    eq((await p.emitted('control-language')).map((e) => e.payload), [{ choice: 'en' }])
    is(await p.page.locator('.language-select').inputValue(), 'en')

    // The choice outlives the page: it starts in English and tells the host so.
    await p.page.reload()
    await p.page.waitForSelector('#app > *', { state: 'attached' })
    await p.run(0)
    is(await p.text('.status-card .card-title'), 'Live status')
    eq((await p.calls('set_language')).map((c) => c.args), [{ choice: 'en' }])

    // Following the system again: the host's Chinese, even when the host refuses to be told.
    await p.handle('set_language', () => Promise.reject(new Error('no tray')))
    await p.page.locator('.language-select').selectOption('system')
    await p.run(100)
    is(await p.text('.status-card .card-title'), '实时状态')
    is(await p.storage('twl_language'), 'system')
    eq((await p.emitted('control-language')).map((e) => e.payload), [{ choice: 'system' }])
    is(p.console('切换语言失败:').length, 1)
    await p.close()
  },

  async 'an open statistics card follows the language event: boxes, and the chart redrawn'(env) {
    const p = await openPanel(env)
    await p.page.locator('.stats-toggle').click()
    await p.run(100)
    const chinese = await canvasPrint(p, '.week-chart')
    await p.fire('control-language', { choice: 'en' })
    await p.run(100)
    eq([await p.text('.stats-card .card-title'), await p.text('.box-label'), await p.text('.stats-toggle')], ['Statistics', 'Upload', 'Back'])
    const english = await canvasPrint(p, '.week-chart')
    yes(english !== chinese, 'the legend is drawn again')
    await p.fire('control-language', { choice: 'zh-CN' })
    await p.run(100)
    is(await canvasPrint(p, '.week-chart'), chinese)
    is(await p.storage('twl_language'), null) // only the selector stores
    await p.close()
  },
}

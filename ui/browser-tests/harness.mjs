// Shared by the browser tests and the screenshot script: Debian's Chromium, the built bundle
// served on 127.0.0.1, the fake host, and the page clock under the test's control.
import { chromium } from 'playwright-core'
import { join, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { startServer } from './server.mjs'
import { installFakeHost } from './fake-host.js'
import { zoomText } from './layout-check.mjs'

const here = dirname(fileURLToPath(import.meta.url))
export const DIST = join(here, '..', 'dist')

export async function launch() {
  const server = await startServer(DIST)
  // Playwright gives the browser a fresh temporary --user-data-dir of its own.
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  })
  return {
    browser,
    server,
    async close() {
      await browser.close()
      await server.close()
    },
  }
}

const START = new Date('2025-03-01T08:00:00Z').getTime()

/**
 * Opens the island (or main panel) with a given store and command handlers, the clock paused
 * at its start. Handlers are function sources `(args, n) => answer` (n: how many calls before).
 */
export async function openPage(
  env,
  { path = '/widget', storage = {}, handlers = {}, viewport, scale = 1, textZoom = 1, label, colorScheme = 'light', reducedMotion, release: answer } = {},
) {
  // One context per page: its own local storage, like a fresh profile.
  const context = await env.browser.newContext({
    viewport: viewport ?? { width: 150, height: 34 },
    deviceScaleFactor: scale,
    colorScheme,
    reducedMotion: reducedMotion ?? 'no-preference',
  })
  // Nothing leaves the machine: every address but loopback is refused.
  await context.route((url) => !/^https?:\/\/127\.0\.0\.1[:/]/.test(url.href), (r) => r.abort())
  const page = await context.newPage()
  const release = { requests: 0, answer: releaseAnswer(answer ?? { status: 404, body: { message: 'Not Found' } }) }
  await page.route(`**${RELEASE_PATH}`, (route) => {
    release.requests++
    return release.answer(route)
  })
  const logs = []
  page.on('console', (m) => logs.push({ type: m.type(), text: m.text() }))
  page.on('pageerror', (e) => logs.push({ type: 'pageerror', text: String(e) }))
  await page.addInitScript((entries) => {
    if (sessionStorage.getItem('__seeded')) return
    for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v)
    sessionStorage.setItem('__seeded', '1')
  }, storage)
  await page.addInitScript(installFakeHost, {
    handlers: Object.fromEntries(Object.entries(handlers).map(([k, f]) => [k, String(f)])),
    label: label ?? (path.endsWith('/widget') ? 'widget' : 'main'),
  })
  // The island's webview zooms text only by the desktop's text scale (layout-check.mjs).
  if (textZoom !== 1) await page.addInitScript(zoomText, textZoom)
  await page.clock.install({ time: START })
  try {
    await page.clock.pauseAt(START + 1000)
  } catch (e) {
    // The installed clock runs in real time until paused: on a busy machine more than a second
    // can pass before the pause arrives. It is paused all the same, so set it back and go on.
    if (!String(e?.message).includes('fast-forward to the past')) throw e
    await page.clock.install({ time: START })
    await page.clock.pauseAt(START + 1000)
  }
  await page.goto(env.server.url + path)
  // Each page is its own chunk: wait until it has mounted.
  await page.waitForSelector('#app > *', { state: 'attached' })
  const p = new IslandPage(page, logs)
  p.release = release
  return p
}

/** Where the fake host's `release_url` points; each page answers it through `setRelease`. */
export const RELEASE_PATH = '/release/latest'
/**
 * How the release service answers: { status, body } as JSON, 'hang' (no answer at all), or
 * 'refuse' (connection refused).
 */
function releaseAnswer(answer) {
  return (route) => {
    if (answer === 'hang') return new Promise(() => {})
    if (answer === 'refuse') return route.abort('connectionrefused')
    return route.fulfill({ status: answer.status, contentType: 'application/json', body: JSON.stringify(answer.body ?? {}) })
  }
}

export class IslandPage {
  constructor(page, logs) {
    this.page = page
    this.logs = logs
  }
  run(ms) {
    return this.page.clock.runFor(ms)
  }
  /** How the release service answers from now on (see releaseAnswer). */
  setRelease(answer) {
    this.release.answer = releaseAnswer(answer)
  }
  calls(name) {
    return this.page.evaluate((n) => (n ? window.__fake.callsOf(n) : window.__fake.calls), name)
  }
  names() {
    return this.page.evaluate(() => window.__fake.names())
  }
  emitted(event) {
    return this.page.evaluate((e) => window.__fake.emitted.filter((x) => !e || x.event === e), event)
  }
  clearCalls() {
    return this.page.evaluate(() => {
      window.__fake.calls.length = 0
      window.__fake.emitted.length = 0
    })
  }
  fire(event, payload) {
    return this.page.evaluate(([e, p]) => window.__fake.fire(e, p), [event, payload])
  }
  /** Replaces a command's handler; `fn` is serialised into the page. */
  handle(name, fn) {
    return this.page.evaluate(([n, src]) => (window.__fake.handlers[n] = (0, eval)(`(${src})`)), [name, String(fn)])
  }
  /** The last requested animation target, [width, height]. */
  async lastTarget() {
    const c = await this.calls('start_island_animation')
    const a = c.at(-1)?.args
    return a ? [a.targetWidth, a.targetHeight] : null
  }
  async targets() {
    return (await this.calls('start_island_animation')).map((c) => [c.args.targetWidth, c.args.targetHeight])
  }
  text(selector) {
    return this.page.locator(selector).first().innerText()
  }
  count(selector) {
    return this.page.locator(selector).count()
  }
  storage(key) {
    return this.page.evaluate((k) => localStorage.getItem(k), key)
  }
  console(prefix) {
    return this.logs.filter((l) => l.text.startsWith(prefix))
  }
  /** Plays the host's part of sizing: the window takes the last size asked for, then "island-resize". */
  /** Clicks the music view open after its first poll and waits `rest` ms once it has grown. */
  async expandMusic(rest = 700) {
    await this.run(2500)
    await this.settleSize()
    await this.page.mouse.click(130, 20)
    await this.run(150)
    await this.settleSize()
    await this.run(rest)
  }
  async settleSize() {
    const last = await this.page.evaluate(() => {
      const c = window.__fake.calls.filter((x) => x.name === 'start_island_animation' || x.name === 'window_set_size').at(-1)
      if (!c) return null
      if (c.name === 'window_set_size') {
        const r = window.devicePixelRatio
        return { size: [c.args.width / r, c.args.height / r], resize: false }
      }
      return { size: [c.args.targetWidth, c.args.targetHeight], resize: true }
    })
    if (!last) return
    await this.page.setViewportSize({ width: Math.round(last.size[0]), height: Math.round(last.size[1]) })
    if (last.resize) await this.fire('island-resize', last.size)
  }
  /** Starts recording every toast text that appears, with the page clock's time. */
  watchToasts() {
    return this.page.evaluate(() => {
      window.__toasts = []
      new MutationObserver(() => {
        const el = document.querySelector('.system-toast-box .toast-text')
        const last = window.__toasts.at(-1)
        if (el && (!last || last.el !== el)) window.__toasts.push({ el, text: el.textContent, at: Date.now() })
      }).observe(document.body, { childList: true, subtree: true, characterData: true })
    })
  }
  toasts() {
    return this.page.evaluate(() => window.__toasts.map((t) => t.text))
  }
  close() {
    return this.page.context().close()
  }
}

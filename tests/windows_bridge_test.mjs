// The Windows bridge (src/platform/windows/webview2/bridge_transport.js under
// src/platform/pages/bridge.js) in a stand-in page whose window.chrome.webview records what
// the page posts and lets the test answer as the host does.
// usage: node --test tests/windows_bridge_test.mjs
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import test from 'node:test'
import vm from 'node:vm'

const read = (path) => readFileSync(new URL(`../${path}`, import.meta.url), 'utf8')
const transport = read('src/platform/windows/webview2/bridge_transport.js')
const bridge = read('src/platform/pages/bridge.js')

// Values made in the page's realm compared by content.
const plain = (value) => (value === undefined ? value : JSON.parse(JSON.stringify(value)))

// The page as the host sets it up.
const page = ({ label = 'main', frame = false, channel = true } = {}) => {
  const posted = []
  const handlers = []
  const errors = []
  const window = vm.createContext({ console: { error: (e) => errors.push(e) } })
  window.window = window
  window.top = frame ? {} : window
  if (channel) {
    window.chrome = {
      webview: {
        postMessage: (text) => posted.push(text),
        addEventListener: (type, handler) => type === 'message' && handlers.push(handler),
      },
    }
  }
  // As bridge_script_for (webview2_page_engine.cpp) puts the pieces together.
  vm.runInContext(
    'if (window === window.top && window.chrome && window.chrome.webview) {\n' +
      `const TWL_LABEL = ${JSON.stringify(label)};\n${transport}\n${bridge}\n}`,
    window,
  )
  const host = (message) => {
    for (const handler of handlers)
      handler({ data: typeof message === 'string' ? message : JSON.stringify(message) })
  }
  const sent = () => posted.map((text) => {
    const outer = JSON.parse(text)
    return { id: outer.id, envelope: JSON.parse(outer.message) }
  })
  return { window, host, sent, posted, errors }
}

test('invoke and emit post numbered envelopes and settle by the answer with their id', async () => {
  const { window, host, sent } = page()
  const first = window.__TWL__.invoke('get_network_stats')
  const second = window.__TWL__.invoke('set_island_interactive', { interactive: true })
  const emitted = window.__TWL__.emit('theme-changed', { dark: true })
  const [a, b, c] = sent()
  assert.deepEqual(a.envelope, { kind: 'invoke', name: 'get_network_stats', args: {} })
  assert.deepEqual(b.envelope, {
    kind: 'invoke', name: 'set_island_interactive', args: { interactive: true },
  })
  assert.deepEqual(c.envelope, { kind: 'emit', event: 'theme-changed', payload: { dark: true } })
  assert.equal(new Set([a.id, b.id, c.id]).size, 3)

  // Out of order, with a stray answer for no one and a repeated one.
  host({ id: 999, ok: true, value: 'stray' })
  host({ id: b.id, ok: false, error: 'invalid args `interactive`' })
  host({ id: a.id, ok: true, value: { up: 1 } })
  host({ id: a.id, ok: true, value: 'again' })
  host({ id: c.id, ok: true, value: null })
  assert.deepEqual(plain(await first), { up: 1 })
  await assert.rejects(second, (e) => e.message === 'invalid args `interactive`')
  assert.equal(await emitted, undefined)
})

test('an argument that cannot be sent rejects without posting', async () => {
  const { window, posted } = page()
  const cyclic = {}
  cyclic.self = cyclic
  await assert.rejects(window.__TWL__.invoke('x', cyclic), (e) => /circular/i.test(e.message))
  assert.equal(posted.length, 0)
})

test('events reach every listener until it stops listening; junk from the channel is ignored', async () => {
  const { window, host, errors } = page()
  const seen = []
  window.__TWL__.listen('track', () => {
    throw new Error('a broken listener')
  })
  const stop = window.__TWL__.listen('track', (payload) => seen.push(payload))
  await Promise.resolve() // the turn in which the page started listening ends
  host({ event: 'track', payload: { title: 'A' } })
  window.__TWL_DELIVER__('track', { title: 'B' })
  stop()
  host({ event: 'track', payload: { title: 'C' } })
  for (const junk of ['not json', 'null', '[1]', '{"id":1}', '{"event":5}']) host(junk)
  assert.deepEqual(plain(seen), [{ title: 'A' }, { title: 'B' }])
  assert.equal(errors.length, 3)
})

test('the door is fixed, carries its label, and exists only in the window\'s own page', () => {
  const { window } = page({ label: 'widget' })
  assert.equal(window.__TWL__.label, 'widget')
  assert.ok(Object.isFrozen(window.__TWL__))
  assert.throws(() => vm.runInContext('"use strict"; window.__TWL__ = {}', window))
  assert.throws(() => vm.runInContext('"use strict"; window.__TWL_DELIVER__ = null', window))
  assert.equal(page({ frame: true }).window.__TWL__, undefined)
  assert.equal(page({ channel: false }).window.__TWL__, undefined)
})

// What the pages' bridge (src/platform/pages/bridge.js) makes of each kind of answer, on both
// transports: the Linux engine's message handler (window.webkit.messageHandlers.twl, whose
// promise the engine settles with the host's reply, or with nothing when the host ended first)
// and the Windows transport (src/platform/windows/webview2/bridge_transport.js).
// usage: node --test tests/bridge_answers_test.mjs
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import test from 'node:test'
import vm from 'node:vm'

const read = (path) => readFileSync(new URL(`../${path}`, import.meta.url), 'utf8')
const bridge = read('src/platform/pages/bridge.js')
const transport = read('src/platform/windows/webview2/bridge_transport.js')

const NO_ANSWER = 'no answer from the host'

// A Linux page whose handler settles every message with `reply` (the engine's reply value).
const linuxInvoke = (reply) => {
  const window = vm.createContext({})
  window.window = window
  window.webkit = {
    messageHandlers: { twl: { postMessage: () => Promise.resolve(reply) } },
  }
  vm.runInContext(`const TWL_LABEL = "widget";\n${bridge}`, window)
  return window.__TWL__.invoke('get_network_stats')
}

// A Windows page whose host answers the one message posted with `fields` next to its id.
const windowsInvoke = (fields) => {
  const handlers = []
  const posted = []
  const window = vm.createContext({})
  window.window = window
  window.chrome = {
    webview: {
      postMessage: (text) => posted.push(JSON.parse(text)),
      addEventListener: (type, handler) => type === 'message' && handlers.push(handler),
    },
  }
  vm.runInContext(`const TWL_LABEL = "widget";\n${transport}\n${bridge}`, window)
  const result = window.__TWL__.invoke('get_network_stats')
  const data = JSON.stringify({ id: posted[0].id, ...fields })
  for (const handler of handlers) handler({ data })
  return result
}

// [what the answer is, Linux reply, Windows answer fields, expected: {value} or {error}]
const cases = [
  ['a value', '{"ok":true,"value":{"up":1}}', { ok: true, value: { up: 1 } }, { value: { up: 1 } }],
  ['a null value', '{"ok":true,"value":null}', { ok: true, value: null }, { value: null }],
  ['a refusal', '{"ok":false,"error":"Timeout"}', { ok: false, error: 'Timeout' }, { error: 'Timeout' }],
  ['nothing (the host ended first)', undefined, null, { error: NO_ANSWER }],
  ['null', null, null, { error: NO_ANSWER }],
  ['not text', 5, null, { error: NO_ANSWER }],
  ['an object, not its text', { ok: true, value: 1 }, null, { error: NO_ANSWER }],
  ['empty text', '', null, { error: NO_ANSWER }],
  ['text that is not JSON', 'undefined', null, { error: NO_ANSWER }],
  ['JSON that is not an object', '[1]', null, { error: NO_ANSWER }],
  ['JSON without ok', '{"value":1}', { value: 1 }, { error: NO_ANSWER }],
  ['ok that is not a boolean', '{"ok":"yes","value":1}', { ok: 'yes', value: 1 }, { error: NO_ANSWER }],
  ['a refusal without a reason', '{"ok":false}', { ok: false }, { error: NO_ANSWER }],
]

const settles = async (promise, expected) => {
  if ('value' in expected) {
    assert.deepEqual(JSON.parse(JSON.stringify(await promise)), expected.value)
    return
  }
  await assert.rejects(promise, (e) => {
    // An Error of the page's realm, never a parse error.
    assert.equal(e.name, 'Error')
    assert.equal(e.message, expected.error)
    return true
  })
}

for (const [what, reply, fields, expected] of cases) {
  test(`Linux: ${what}`, () => settles(linuxInvoke(reply), expected))
  if (fields) test(`Windows: ${what}`, () => settles(windowsInvoke(fields), expected))
}

test('a rejected message keeps the engine\'s own error', async () => {
  const window = vm.createContext({})
  window.window = window
  window.webkit = {
    messageHandlers: { twl: { postMessage: () => Promise.reject(new Error('engine says no')) } },
  }
  vm.runInContext(`const TWL_LABEL = "widget";\n${bridge}`, window)
  await assert.rejects(window.__TWL__.emit('x', {}), { message: 'engine says no' })
})

// Events for a page still setting itself up wait for its listeners (the host keeps those for a
// page not yet loaded; the bridge those for a page that has not started listening).
test('events before the first listener reach the listeners of that turn, in order', async () => {
  const window = vm.createContext({})
  window.window = window
  window.webkit = { messageHandlers: { twl: { postMessage: () => Promise.resolve('{"ok":true,"value":null}') } } }
  vm.runInContext(`const TWL_LABEL = "main";\n${bridge}`, window)
  const heard = []
  window.__TWL_DELIVER__('open-settings-panel', null)
  window.__TWL_DELIVER__('control-msg-mode', { enabled: true })
  await Promise.resolve()
  window.__TWL__.listen('control-msg-mode', (p) => heard.push(['msg', p.enabled]))
  window.__TWL_DELIVER__('island-status-sync', { visible: true })
  // Added later in the same turn, as a page's start adds its listeners one after another.
  window.__TWL__.listen('open-settings-panel', () => heard.push(['open']))
  window.__TWL__.listen('island-status-sync', (p) => heard.push(['sync', p.visible]))
  assert.deepEqual(heard, [], 'nothing before the turn ends')
  await Promise.resolve()
  assert.deepEqual(heard, [['open'], ['msg', true], ['sync', true]])
  window.__TWL_DELIVER__('control-msg-mode', { enabled: false })
  assert.deepEqual(heard.at(-1), ['msg', false], 'later events go at once')
})

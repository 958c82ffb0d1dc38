// The pages' side of the host/page contract held against `twl-invoke --list`: the host module
// (ui/src/host/*.ts), the event names (ui/src/store/events.ts), the browser tests' stand-in host
// and the bridge document name exactly what the host declares, with the same argument keys.
// usage: node tests/contract_test.mjs TWL_INVOKE SOURCE_DIR
import { execFileSync } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'

const [invoke, root] = process.argv.slice(2)
const contract = JSON.parse(
  execFileSync(invoke, ['--list'], { env: { ...process.env, TWL_PROBE_ENDPOINT: '127.0.0.1:9' } }),
)
const read = (path) => readFileSync(join(root, path), 'utf8')
const failures = []
const check = (ok, what) => ok || failures.push(what)
const sameSet = (found, declared, where) => {
  for (const name of declared) check(found.has(name), `${where}: ${name} missing`)
  for (const name of found) check(declared.has(name), `${where}: ${name} is not in the contract`)
}

const declared = new Map([...contract.commands, ...contract.facilities].map((e) => [e.name, e]))
const tsType = { int32: 'number', float64: 'number', boolean: 'boolean', text: 'string' }

// Each wrapper is one `export const` statement: the name it invokes and the keys it passes.
const wrappers = new Map()
for (const file of ['ui/src/host/commands.ts', 'ui/src/host/shell.ts']) {
  for (const chunk of read(file).split(/^export const /m).slice(1)) {
    const call = chunk.match(/invoke<.*?>\('(\w+)'/)
    if (call) wrappers.set(call[1], { file, chunk })
  }
}
sameSet(new Set(wrappers.keys()), new Set(declared.keys()), 'ui/src/host')
for (const [name, { file, chunk }] of wrappers) {
  const entry = declared.get(name)
  if (!entry) continue
  // Keys written in the call's own object literal must be declared ones.
  const literal = chunk.match(/invoke<.*?>\('\w+',\s*\{([^}]*)\}/)
  for (const part of literal ? literal[1].split(',') : []) {
    const key = part.trim().match(/^(\w+)/)
    if (key) check(entry.args.some((a) => a.key === key[1]), `${file}: ${name} passes \`${key[1]}\`, not declared`)
  }
  for (const arg of entry.args) {
    const where = `${file}: ${name} \`${arg.key}\``
    check(new RegExp(`\\b${arg.key}\\b`).test(chunk), `${where} not passed`)
    const typed = chunk.match(new RegExp(`\\b${arg.key}(\\??): ([\\w\\[\\]]+)`))
    if (!typed) continue
    check((typed[1] === '?') === !arg.required, `${where}: optional in one place only`)
    if (arg.type === 'array') check(typed[2].endsWith('[]'), `${where}: not an array`)
    else if (/^[a-z]/.test(typed[2])) check(typed[2] === tsType[arg.type], `${where}: ${typed[2]}, not ${arg.type}`)
  }
}

// The stand-in host answers every name the real one knows, and no other.
const fake = read('ui/browser-tests/fake-host.js')
const handlers = fake.slice(fake.indexOf('const handlers = {'), fake.indexOf('\n  }\n', fake.indexOf('const handlers = {')))
sameSet(new Set([...handlers.matchAll(/^ {4}(\w+): /gm)].map((m) => m[1])), new Set(declared.keys()), 'fake host')

// Event names: page events in EVENTS, host events in HOST_EVENTS.
const events = read('ui/src/store/events.ts')
const valuesOf = (name) => {
  const start = events.indexOf(`export const ${name} = {`)
  return new Set([...events.slice(start, events.indexOf('}', start)).matchAll(/: '([^']+)'/g)].map((m) => m[1]))
}
sameSet(valuesOf('EVENTS'), new Set(contract.pageEvents), 'page events')
sameSet(valuesOf('HOST_EVENTS'), new Set(contract.hostEvents), 'host events')

// The bridge document names every facility and host event.
const doc = read('docs/bridge.md')
for (const f of contract.facilities) check(doc.includes('`' + f.name + '`'), `docs/bridge.md: ${f.name} missing`)
for (const e of contract.hostEvents) check(doc.includes(`"${e}"`), `docs/bridge.md: "${e}" missing`)

if (failures.length) {
  for (const f of failures) console.log('FAIL: ' + f)
  process.exit(1)
}
console.log(`contract: ${contract.commands.length} commands, ${contract.facilities.length} facilities, ` +
  `${contract.hostEvents.length} host events, ${contract.pageEvents.length} page events agree`)

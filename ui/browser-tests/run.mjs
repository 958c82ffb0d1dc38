// Runs every *.test.mjs here against the built bundle and closes with "N passed, N failed".
import { readdirSync } from 'node:fs'
import { dirname } from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { launch } from './harness.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const only = process.argv[2]
const files = readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort()

const env = await launch()
let passed = 0
let failed = 0
try {
  for (const file of files) {
    const { tests } = await import(pathToFileURL(`${here}/${file}`).href)
    for (const [name, fn] of Object.entries(tests)) {
      if (only && !`${file} ${name}`.includes(only)) continue
      const started = Date.now()
      try {
        await fn(env)
        passed++
        console.log(`ok   ${file} › ${name} (${Date.now() - started} ms)`)
      } catch (e) {
        failed++
        console.log(`FAIL ${file} › ${name}\n     ${String(e?.stack ?? e).split("\n").slice(0, 30).join("\n     ")}`)
      }
    }
  }
} finally {
  await env.close()
}
console.log(`${passed} passed, ${failed} failed`)
process.exit(failed === 0 && passed > 0 ? 0 : 1)

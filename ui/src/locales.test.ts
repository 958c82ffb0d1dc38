// Every page text exists in both languages and every text is used: a key missing in one language
// or left behind after its use was removed fails here.
import { readdirSync, readFileSync, statSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'

const SRC = new URL('.', import.meta.url).pathname
const PAGES = ['island', 'main'] as const
const LANGUAGES = ['zh-CN', 'en'] as const

/** Dotted paths of every text in a message tree. */
function keysOf(tree: unknown, prefix = ''): string[] {
  if (typeof tree === 'string') return [prefix]
  if (tree === null || typeof tree !== 'object') throw new Error(`${prefix}: not text`)
  return Object.entries(tree).flatMap(([k, v]) => keysOf(v, prefix ? `${prefix}.${k}` : k))
}

const messagesOf = (page: string, language: string) =>
  keysOf(JSON.parse(readFileSync(join(SRC, page, 'locales', `${language}.json`), 'utf8'))).sort()

function sourcesUnder(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name)
    if (statSync(path).isDirectory()) return name === 'locales' ? [] : sourcesUnder(path)
    return /\.(ts|vue)$/.test(name) && !/\.test\.ts$/.test(name) ? [readFileSync(path, 'utf8')] : []
  })
}

/**
 * A key is used when its whole text appears quoted in the page's or the shared sources, or when a
 * template literal builds it from a quoted prefix (`views.${name}`).
 */
function isUsed(key: string, sources: string): boolean {
  const quoted = [`'${key}'`, `"${key}"`, `\`${key}\``]
  if (quoted.some((q) => sources.includes(q))) return true
  for (const m of sources.matchAll(/`([\w.-]+)\$\{/g)) if (key.startsWith(m[1])) return true
  return false
}

describe.each(PAGES)('texts of the %s page', (page) => {
  const [zh, en] = LANGUAGES.map((l) => messagesOf(page, l))
  const sources = [...sourcesUnder(join(SRC, page)), ...sourcesUnder(join(SRC, 'shared'))].join('\n')

  it('has the same keys in both languages', () => {
    expect(en.filter((k) => !zh.includes(k))).toEqual([])
    expect(zh.filter((k) => !en.includes(k))).toEqual([])
  })

  it('uses every key', () => {
    expect(zh.filter((k) => !isUsed(k, sources))).toEqual([])
  })

  it('has no empty text', () => {
    for (const l of LANGUAGES) {
      const tree = JSON.parse(readFileSync(join(SRC, page, 'locales', `${l}.json`), 'utf8'))
      const empty = keysOf(tree).filter((k) => k.split('.').reduce((t, p) => t[p], tree) === '')
      expect(empty, l).toEqual([])
    }
  })
})

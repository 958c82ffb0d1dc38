import { describe, expect, it } from 'vitest'
import type { LanguageChoice } from '../shared/i18n'
import { createLanguageSetting, type LanguageEffects } from './languageSetting'

/** Effects that record what happened, with the selector's state as each step saw it. */
function recorder(fail: Partial<Record<'switchTo' | 'setLanguage', Error>> = {}) {
  const seen: unknown[][] = []
  const errors: unknown[][] = []
  let state = () => 'unset' as string
  const fx: LanguageEffects = {
    async switchTo(c) {
      seen.push(['texts', c, state()])
      if (fail.switchTo) throw fail.switchTo
    },
    write: (key, text) => void seen.push(['store', key, text]),
    async setLanguage(c) {
      seen.push(['host', c])
      if (fail.setLanguage) throw fail.setLanguage
    },
    async send(event, payload) {
      seen.push(['event', event, payload])
    },
    error: (...a) => void errors.push(a),
  }
  return { fx, seen, errors, follow: (s: () => string) => (state = s) }
}

describe('the language selector', () => {
  it('switches the page, then stores, tells the host and announces, in that order', async () => {
    const r = recorder()
    const setting = createLanguageSetting('system', r.fx)
    r.follow(() => setting.choice.value)
    await setting.choose('en')
    expect(r.seen).toEqual([
      ['texts', 'en', 'en'],
      ['store', 'twl_language', 'en'],
      ['host', 'en'],
      ['event', 'control-language', { choice: 'en' }],
    ])
    expect(r.errors).toEqual([])
  })

  it.each(['switchTo', 'setLanguage'] as const)('a failing %s is logged and the choice is still stored and announced', async (step) => {
    const r = recorder({ [step]: new Error('refused') })
    const setting = createLanguageSetting('zh-CN', r.fx)
    await setting.choose('system')
    expect(setting.choice.value).toBe('system')
    expect(r.seen.map((s) => s[0])).toEqual(['texts', 'store', 'host', 'event'])
    expect(r.seen.at(-1)).toEqual(['event', 'control-language', { choice: 'system' }])
    expect(r.errors).toEqual([['切换语言失败:', new Error('refused')]])
  })

  it('quick changes reach the island in the order they were made', async () => {
    const r = recorder()
    const setting = createLanguageSetting('system', r.fx)
    const choices: LanguageChoice[] = ['en', 'zh-CN', 'system']
    await Promise.all(choices.map((c) => setting.choose(c)))
    expect(r.seen.filter((s) => s[0] === 'event').map((s) => (s[2] as { choice: string }).choice)).toEqual(choices)
    expect(setting.choice.value).toBe('system')
  })

  it('at start the host is told the stored choice once; its failure is only logged', async () => {
    const r = recorder({ setLanguage: new Error('no host') })
    await createLanguageSetting('en', r.fx).tellHost()
    expect(r.seen).toEqual([['host', 'en']])
    expect(r.errors).toHaveLength(1)
  })
})

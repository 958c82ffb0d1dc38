// @vitest-environment happy-dom
import { createApp, defineComponent, h, nextTick } from 'vue'
import { useI18n } from 'vue-i18n'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createPageI18n, languageOfTag, resolveLanguage, startLanguage, useLanguage } from './i18n'

const messages = { 'zh-CN': { hello: '你好' }, en: { hello: 'Hello' } }

/** A scripted host: its system language, and the page events' listeners. */
function stubHost(system: unknown) {
  const handlers = new Map<string, (payload: unknown) => void>()
  vi.stubGlobal('__TWL__', {
    label: 'widget',
    invoke: async (name: string) => {
      if (name !== 'get_system_language') throw new Error(name)
      if (system instanceof Error) throw system
      return system
    },
    listen(event: string, handler: (payload: unknown) => void) {
      handlers.set(event, handler)
      return () => handlers.delete(event)
    },
  })
  window.__TWL__ = (globalThis as { __TWL__?: Window['__TWL__'] }).__TWL__
  return handlers
}

const settle = async () => {
  for (let i = 0; i < 5; i++) await nextTick()
}

describe('the pages language', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    vi.unstubAllGlobals()
    localStorage.clear()
    delete window.__TWL__
  })

  it.each([
    ['zh_CN.UTF-8', 'zh-CN'],
    ['zh-TW', 'zh-CN'],
    ['ZH', 'zh-CN'],
    ['en-US', 'en'],
    ['de', 'en'],
    ['', 'en'],
    [undefined, 'en'],
  ] as const)('a system tagged %s reads as %s', (tag, language) => {
    expect(languageOfTag(tag)).toBe(language)
  })

  it('the stored choice overrides the system; anything else stored follows it', async () => {
    expect([resolveLanguage('system', 'en'), resolveLanguage('zh-CN', 'en'), resolveLanguage('en', 'zh-CN')]).toEqual([
      'en',
      'zh-CN',
      'en',
    ])
    stubHost('zh-CN')
    localStorage.setItem('twl_language', 'en')
    expect(await startLanguage()).toBe('en')
    localStorage.setItem('twl_language', 'fr')
    expect(await startLanguage()).toBe('zh-CN')
  })

  it('a host that cannot answer leaves the browser language to decide', async () => {
    stubHost(new Error('down'))
    vi.spyOn(console, 'error').mockImplementation(() => {})
    vi.stubGlobal('navigator', { language: 'zh-CN' })
    expect(await startLanguage()).toBe('zh-CN')
    stubHost('klingon')
    vi.stubGlobal('navigator', { language: 'en-GB' })
    expect(await startLanguage()).toBe('en')
  })

  it('a mounted page follows the language event and stops listening when unmounted', async () => {
    const handlers = stubHost('zh-CN')
    // Inline texts are not compiled at build time as the pages' files are; vue-i18n says so.
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    const Page = defineComponent(() => {
      useLanguage()
      const { t } = useI18n()
      return () => h('p', t('hello'))
    })
    const root = document.createElement('div')
    const app = createApp(Page).use(createPageI18n(messages, 'zh-CN'))
    app.mount(root)
    expect([root.textContent, document.documentElement.lang]).toEqual(['你好', 'zh-CN'])

    handlers.get('control-language')?.({ choice: 'en' })
    await settle()
    expect([root.textContent, document.documentElement.lang]).toEqual(['Hello', 'en'])
    handlers.get('control-language')?.({ choice: 'nonsense' })
    handlers.get('control-language')?.({ choice: 'system' })
    await settle()
    expect(root.textContent).toBe('你好')

    app.unmount()
    expect(handlers.has('control-language')).toBe(false)
  })
})

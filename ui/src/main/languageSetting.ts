// The panel's language selector. A choice switches this page first, then is stored, then told to
// the host (tray, window titles), then announced to the island, each step awaited in turn. A
// failing step is logged and the rest still run, so the choice is never lost.
import { readonly, ref } from 'vue'
import type { LanguageChoice } from '../shared/i18n'
import { EVENTS } from '../store/events'
import { KEYS, type SettingKey } from '../store/settings'
import { LOG } from './constants'

export interface LanguageEffects {
  /** Switches this page's texts to the choice. */
  switchTo(choice: LanguageChoice): Promise<unknown>
  write(key: SettingKey, text: string): void
  setLanguage(choice: LanguageChoice): Promise<unknown>
  send(event: string, payload: unknown): Promise<void>
  error(...args: unknown[]): void
}

/** Each language named in its own words, the same in both. */
export const LANGUAGE_NAMES = { 'zh-CN': '简体中文', en: 'English' } as const

export function createLanguageSetting(initial: LanguageChoice, fx: LanguageEffects) {
  const choice = ref<LanguageChoice>(initial)
  // One change at a time: the island hears the choices in the order they were made.
  let queue: Promise<void> = Promise.resolve()

  async function tellHost(c: LanguageChoice) {
    try {
      await fx.setLanguage(c)
    } catch (e) {
      fx.error(LOG.setLanguage, e)
    }
  }

  async function choose(c: LanguageChoice) {
    choice.value = c
    try {
      await fx.switchTo(c)
    } catch (e) {
      fx.error(LOG.setLanguage, e)
    }
    fx.write(KEYS.language, c)
    await tellHost(c)
    await fx.send(EVENTS.language, { choice: c })
  }

  return {
    choice: readonly(choice),
    choose: (c: LanguageChoice) => {
      const run = () => choose(c)
      return (queue = queue.then(run, run))
    },
    /** At start: the host learns the stored choice, so its texts agree with the pages'. */
    tellHost: () => tellHost(choice.value),
  }
}

export type LanguageSetting = ReturnType<typeof createLanguageSetting>

// The pages' language: the host decides the system's, the stored choice may override it, and both
// windows follow a change at once through the page event.
import { createI18n, useI18n, type I18nOptions } from 'vue-i18n'
import { commands } from '../host'
import type { LanguageChoice, LanguageCode } from '../host/commands'
import { EVENTS } from '../store/events'
import { LANGUAGE_CHOICES, readLanguageChoice } from '../store/settings'
import { useHostEvent } from './listeners'
import { useInScope } from './scope'

export type { LanguageChoice, LanguageCode }
export const LANGUAGES: readonly LanguageCode[] = ['zh-CN', 'en']

/** One page's texts: the same keys in both languages. */
export type PageMessages = Record<LanguageCode, object>

/** The system's language by the host's rule, when the host cannot tell (any "zh…" is Chinese). */
export const languageOfTag = (tag: string | undefined): LanguageCode =>
  tag?.toLowerCase().startsWith('zh') ? 'zh-CN' : 'en'

export const resolveLanguage = (choice: LanguageChoice, system: LanguageCode): LanguageCode =>
  choice === 'system' ? system : choice

/** The host's answer; the browser's own language only when the host does not answer. */
export async function systemLanguage(): Promise<LanguageCode> {
  try {
    const answer = await commands.getSystemLanguage()
    if (LANGUAGES.includes(answer)) return answer
  } catch (e) {
    console.error('system language:', e)
  }
  return languageOfTag(typeof navigator === 'undefined' ? undefined : navigator.language)
}

/** The language a page starts in: the stored choice over the system's. */
export async function startLanguage(): Promise<LanguageCode> {
  return resolveLanguage(readLanguageChoice(), await systemLanguage())
}

const markDocument = (language: LanguageCode) => {
  if (typeof document !== 'undefined') document.documentElement.lang = language
}

export function createPageI18n(messages: PageMessages, language: LanguageCode) {
  markDocument(language)
  return createI18n({
    legacy: false,
    locale: language,
    fallbackLocale: 'zh-CN',
    // Message files are JSON compiled at build time; their shape is checked by the locales test.
    messages: messages as I18nOptions['messages'],
    missingWarn: false,
    fallbackWarn: false,
  })
}

const choiceMember = (payload: unknown): LanguageChoice | undefined => {
  const v = payload !== null && typeof payload === 'object' ? (payload as Record<string, unknown>).choice : undefined
  return LANGUAGE_CHOICES.includes(v as LanguageChoice) ? (v as LanguageChoice) : undefined
}

/**
 * Follows the language page event in the calling component's scope; `switchTo` also serves the
 * panel's own selector. Returns the active language as a ref.
 */
export function useLanguage() {
  const { locale } = useI18n({ useScope: 'global' })
  const inScope = useInScope()
  const switchTo = async (choice: LanguageChoice) => {
    const language = resolveLanguage(choice, await systemLanguage())
    inScope(() => {
      locale.value = language
      markDocument(language)
    })
    return language
  }
  useHostEvent(EVENTS.language, (payload) => {
    const choice = choiceMember(payload)
    if (choice) void switchTo(choice)
  })
  return { locale, switchTo }
}

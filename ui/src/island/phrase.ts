// Texts the island shows later are kept as a key and its values and put into words when they
// show, so a queued message or a view speaks the language of that moment.

/** Puts a key into words in the page's current language (vue-i18n's `t`). */
export type Translate = (key: string, named?: Record<string, unknown>) => string

export interface Phrase {
  key: string
  named?: Record<string, unknown>
}

/** A phrase of the island's own, or a text already in words (the host makes its own). */
export type Said = string | Phrase

export const phrase = (key: string, named?: Record<string, unknown>): Phrase => (named ? { key, named } : { key })

export const wordsOf = (said: Said, t: Translate): string =>
  typeof said === 'string' ? said : t(said.key, said.named ?? {})

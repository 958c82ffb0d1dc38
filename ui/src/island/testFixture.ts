// For the composables' tests: the views over an in-memory settings store, a fake clock
// for every test of a file, and the island's texts in each language.
import { reactive } from 'vue'
import { afterEach, beforeEach, vi } from 'vitest'
import { islandViews } from './state'
import { useIslandSettings } from './useIslandSettings'
import { TimerSet } from '../shared/timers'
import { createPageI18n } from '../shared/i18n'
import { messages } from './messages'
import { wordsOf, type Said, type Translate } from './phrase'
import { stubLocalStorage } from '../test-support/memoryStorage'

/** The island's own texts, as the page compiles them; Chinese is what the scenarios read. */
export const zh: Translate = createPageI18n(messages, 'zh-CN').global.t
export const en: Translate = createPageI18n(messages, 'en').global.t
export const inChinese = (said: Said) => wordsOf(said, zh)

/**
 * The views over a writable stand-in for the states they are computed from: the settings read
 * from an in-memory store, nothing covering, the rotation at rest. A test sets what their owners
 * would.
 */
export function islandFixture(settings: Record<string, string> = {}) {
  const store = stubLocalStorage(settings)
  const s = reactive({
    ...useIslandSettings().state,
    expanded: false,
    expanding: false,
    notificationShowing: false,
    toastShowing: false,
    rotationOn: false,
    rotationIndex: 0,
  })
  return { s, v: islandViews(s), timers: new TimerSet(), store }
}

/** Fake timers starting at time 0 in each test; the stubbed globals are put back after it. */
export function withFakeClock() {
  beforeEach(() => {
    vi.useFakeTimers()
    vi.setSystemTime(0)
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })
}

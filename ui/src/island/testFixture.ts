// For the composables' tests: the island's state over an in-memory settings store, a fake clock
// for every test of a file, and the island's texts in each language.
import { reactive, toRefs } from 'vue'
import { afterEach, beforeEach, vi } from 'vitest'
import { createIslandState, islandViews } from './state'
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

export function islandFixture(settings: Record<string, string> = {}) {
  const store = stubLocalStorage(settings)
  // A writable copy of the settings: the tests set them as the page events would.
  const s = reactive({
    ...toRefs(createIslandState()),
    ...useIslandSettings().state,
    notificationShowing: false,
    notification: { title: '', appName: '', body: '' },
    toastShowing: false,
    toast: { text: '', type: 'app' as const },
  })
  // The rotation at rest: speed first (its own tests join a live rotation).
  const v = islandViews(reactive({ ...toRefs(s), rotationOn: false, rotationIndex: 0 }))
  return { s, v, timers: new TimerSet(), store }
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

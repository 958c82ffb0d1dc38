// Measures whether the music view's line overflows its box and how the marquee then scrolls it.
import { readonly, shallowRef, watch } from 'vue'
import { marqueePlan, type MarqueePlan as Plan } from './marquee'
import type { TimerSet } from '../shared/timers'

/** Measures wait this long after a change, so the display has been updated. */
export const MARQUEE_SETTLE_MS = 100
/** The first measure after the page starts. */
export const MARQUEE_FIRST_MEASURE_MS = 700

export type MarqueeElements = () => { box: HTMLElement; line: HTMLElement } | null

export type MarqueePlan = Plan | null

export interface MarqueeInputs {
  /** The music view's line, in the current language. */
  lineText: () => string
  /** The music view shows (nothing covers it). */
  musicShown: () => boolean
  expanded: () => boolean
}

/** Owns the scroll plan of the music line; reads the line and whether the music view shows. */
export function useMarquee(inputs: MarqueeInputs, timers: TimerSet) {
  let elements: MarqueeElements | null = null
  const marquee = shallowRef<MarqueePlan>(null)

  function measure() {
    const els = elements?.()
    if (!els || !inputs.musicShown() || inputs.expanded()) {
      marquee.value = null
      return
    }
    marquee.value = marqueePlan(els.line.scrollWidth, els.box.clientWidth)
  }
  const schedule = (ms: number) => timers.after(ms, measure)

  watch([inputs.lineText, inputs.musicShown, inputs.expanded], () => schedule(MARQUEE_SETTLE_MS))

  return {
    marquee: readonly(marquee),
    start: () => schedule(MARQUEE_FIRST_MEASURE_MS),
    setElements(get: MarqueeElements | null) {
      elements = get
      // The view mounts only after the previous content has faded out: measure once it exists.
      if (get) schedule(MARQUEE_SETTLE_MS)
    },
  }
}

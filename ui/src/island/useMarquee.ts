// Measures whether the music view's line overflows its box and how the marquee then scrolls it.
import { shallowRef, watch } from 'vue'
import { marqueePlan, type MarqueePlan as Plan } from './marquee'
import type { IslandState, IslandViews } from './state'
import type { TimerSet } from '../shared/timers'

/** Measures wait this long after a change, so the display has been updated. */
export const MARQUEE_SETTLE_MS = 100
/** The first measure after the page starts. */
export const MARQUEE_FIRST_MEASURE_MS = 700

export type MarqueeElements = () => { box: HTMLElement; line: HTMLElement } | null

export type MarqueePlan = Plan | null

/** Owns the scroll plan of the music line; reads the line and whether the music view shows. */
export function useMarquee(
  s: Readonly<Pick<IslandState, 'expanded'> & { lineText: string }>,
  v: Pick<IslandViews, 'activeView'>,
  timers: TimerSet,
) {
  let elements: MarqueeElements | null = null
  const marquee = shallowRef<MarqueePlan>(null)

  function measure() {
    const els = elements?.()
    if (!els || v.activeView.value !== 'music' || s.expanded) {
      marquee.value = null
      return
    }
    marquee.value = marqueePlan(els.line.scrollWidth, els.box.clientWidth)
  }
  const schedule = (ms: number) => timers.after(ms, measure)

  watch([() => s.lineText, () => v.activeView.value === 'music', () => s.expanded], () => schedule(MARQUEE_SETTLE_MS))

  return {
    marquee,
    start: () => schedule(MARQUEE_FIRST_MEASURE_MS),
    setElements(get: MarqueeElements | null) {
      elements = get
      // The view mounts only after the previous content has faded out: measure once it exists.
      if (get) schedule(MARQUEE_SETTLE_MS)
    },
  }
}

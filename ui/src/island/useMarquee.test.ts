import { reactive } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { TimerSet } from '../shared/timers'
import { withFakeClock } from './testFixture'
import { MARQUEE_FIRST_MEASURE_MS, MARQUEE_SETTLE_MS, useMarquee } from './useMarquee'

/** The music view's line and box as it would measure them, and what the marquee reads. */
function setup() {
  const view = reactive({ lineText: '', musicShown: true, expanded: false, line: 0, box: 200 })
  const elements = () => ({
    box: { clientWidth: view.box } as HTMLElement,
    line: { scrollWidth: view.line } as HTMLElement,
  })
  const m = useMarquee(
    { lineText: () => view.lineText, musicShown: () => view.musicShown, expanded: () => view.expanded },
    new TimerSet(),
  )
  return { view, elements, m }
}

describe('marquee', () => {
  withFakeClock()

  it('measures 700 ms after start and 100 ms after the view mounts', () => {
    const { view, elements, m } = setup()
    view.line = 300
    m.setElements(elements)
    m.start()
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS - 1)
    expect(m.marquee.value).toBeNull()
    vi.advanceTimersByTime(1)
    expect(m.marquee.value).toMatchObject({ distance: 120, periodSeconds: 120 / 30 / 0.6 })
    view.line = 400 // read by the next measure only
    vi.advanceTimersByTime(MARQUEE_FIRST_MEASURE_MS - MARQUEE_SETTLE_MS - 1)
    expect(m.marquee.value?.distance).toBe(120)
    vi.advanceTimersByTime(1)
    expect(m.marquee.value?.distance).toBe(220)
  })

  it('measures again 100 ms after the line, the shown view or the expansion changes', async () => {
    const { view, elements, m } = setup()
    view.line = 180
    m.setElements(elements)
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value).toBeNull()

    view.line = 400
    view.lineText = 'a longer line'
    await Promise.resolve() // the watcher runs before the next render
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value?.distance).toBe(220)

    view.expanded = true
    await Promise.resolve()
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value).toBeNull() // it fits the expanded view

    view.expanded = false
    await Promise.resolve()
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value?.distance).toBe(220)

    view.musicShown = false // the music view is covered
    await Promise.resolve()
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value).toBeNull()
  })

  it('no view, no scrolling', () => {
    const { view, elements, m } = setup()
    view.line = 400
    m.setElements(elements)
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value).not.toBeNull()
    m.setElements(null)
    m.start()
    vi.runAllTimers()
    expect(m.marquee.value).toBeNull()
  })
})

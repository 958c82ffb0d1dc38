import { reactive, toRefs } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { islandFixture, withFakeClock } from './testFixture'
import { MARQUEE_FIRST_MEASURE_MS, MARQUEE_SETTLE_MS, useMarquee } from './useMarquee'

/** A line of `line` px in a box of `box` px, as the music view would measure them. */
const elements = (line: number, box: number) => () => ({
  box: { clientWidth: box } as HTMLElement,
  line: { scrollWidth: line } as HTMLElement,
})

/** The line from the music polls joined to the island's state, as the island joins them. */
const joined = (s: ReturnType<typeof islandFixture>['s']) => reactive({ ...toRefs(s), lineText: '' })

describe('marquee', () => {
  withFakeClock()

  it('measures 700 ms after start and 100 ms after the view mounts', () => {
    const { s, v, timers } = islandFixture({ twl_music_ctrl: 'true' })
    const m = useMarquee(joined(s), v, timers)
    m.setElements(elements(300, 200))
    m.start()
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS - 1)
    expect(m.marquee.value).toBeNull()
    vi.advanceTimersByTime(1)
    expect(m.marquee.value).toMatchObject({ distance: 120, periodSeconds: 120 / 30 / 0.6 })
    m.marquee.value = null
    vi.advanceTimersByTime(MARQUEE_FIRST_MEASURE_MS - MARQUEE_SETTLE_MS)
    expect(m.marquee.value).not.toBeNull()
  })

  it('measures again 100 ms after the line, the shown view or the expansion changes', async () => {
    const { s, v, timers } = islandFixture({ twl_music_ctrl: 'true' })
    const m = useMarquee(joined(s), v, timers)
    m.setElements(elements(180, 200))
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value).toBeNull()

    m.setElements(elements(400, 200))
    vi.runAllTimers()
    s.expanded = true
    await Promise.resolve() // the watcher runs before the next render
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value).toBeNull() // it fits the expanded view

    s.expanded = false
    await Promise.resolve()
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value?.distance).toBe(220)

    s.notificationShowing = true // the music view is covered
    await Promise.resolve()
    vi.advanceTimersByTime(MARQUEE_SETTLE_MS)
    expect(m.marquee.value).toBeNull()
  })

  it('no view, no scrolling', () => {
    const { s, v, timers } = islandFixture({ twl_music_ctrl: 'true' })
    const m = useMarquee(joined(s), v, timers)
    m.marquee.value = { distance: 1, periodSeconds: 4.5, positions: 2, stepPeriodSeconds: 6 }
    m.setElements(null)
    m.start()
    vi.runAllTimers()
    expect(m.marquee.value).toBeNull()
  })
})

import { describe, expect, it, vi } from 'vitest'
import { islandFixture, withFakeClock } from './testFixture'
import { EXPAND_STEP_MS, EXPANSION_LOCK_MS, useExpansion } from './useExpansion'
import type { LogicalSize } from './views'

function setup(settings: Record<string, string> = { twl_music_ctrl: 'true' }) {
  const f = islandFixture(settings)
  const sizes: string[] = []
  const requestSize = async (t: LogicalSize) => void sizes.push(`${t.width}x${t.height} @${Date.now()}`)
  const inputs = {
    musicShown: () => f.v.activeView.value === 'music',
    notificationShowing: () => f.s.notificationShowing,
    pinned: () => f.s.pinned,
    baseSize: () => f.v.baseSize(),
  }
  const x = useExpansion(inputs, requestSize, f.timers)
  return { ...f, sizes, x, e: x.state }
}

describe('music view expansion', () => {
  withFakeClock()

  it('grows in two steps and a collapse during the 520 ms lock waits for its end', () => {
    const { e, sizes, x } = setup()
    x.expand()
    expect([e.expanding, e.expanded]).toEqual([true, false])
    vi.advanceTimersByTime(100)
    expect(x.collapse()).toBe(true) // the pointer left: pending
    vi.advanceTimersByTime(EXPAND_STEP_MS - 100)
    expect([e.expanding, e.expanded]).toEqual([false, true])
    vi.advanceTimersByTime(EXPANSION_LOCK_MS)
    expect(e.expanded).toBe(false)
    expect(sizes).toEqual(['245x38 @0', '320x115 @120', '260x42 @520'])
  })

  it('coming back before the lock ends keeps the view open until the next collapse', () => {
    const { e, sizes, x } = setup()
    x.expand()
    vi.advanceTimersByTime(100)
    x.collapse()
    x.keepOpen()
    vi.advanceTimersByTime(1000)
    expect(e.expanded).toBe(true)
    expect(x.collapse()).toBe(true)
    expect(e.expanded).toBe(false)
    expect(sizes).toEqual(['245x38 @0', '320x115 @120', '260x42 @1100'])
  })

  it('a collapse with nothing open is not taken', () => {
    const { sizes, x } = setup()
    expect(x.collapse()).toBe(false)
    expect(sizes).toEqual([])
  })

  it.each([
    ['a notification', {}, ['245x38 @0', '360x65 @120', '360x65 @520']],
    ['a notification while pinned', { twl_pin_taskbar: 'true' }, ['245x38 @0', '260x42 @120', '260x42 @520']],
  ])('%s covering the view during the first step: it folds to the resting size', (_, extra, expected) => {
    const { s, e, sizes, x } = setup({ twl_music_ctrl: 'true', ...extra })
    x.expand()
    vi.advanceTimersByTime(50)
    s.notificationShowing = true
    x.collapse() // the view stopped showing (useViewResize asks): pending under the lock
    vi.advanceTimersByTime(1000)
    expect(e.expanded).toBe(false)
    expect(sizes).toEqual(expected)
  })
})

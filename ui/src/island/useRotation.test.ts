import { describe, expect, it, vi } from 'vitest'
import { islandFixture, withFakeClock } from './testFixture'
import { ALTERNATION_MS, ROTATION_MS, useRotation } from './useRotation'

describe('rotation and alternation', () => {
  withFakeClock()

  it('rotates speed, music, hardware every 5 s; on again keeps the index, off goes back to speed', () => {
    const { s, v, timers } = islandFixture()
    const r = useRotation(s, v, timers)
    r.setRotation(true)
    const seen = []
    for (let i = 0; i < 4; i++) {
      seen.push(v.modeView.value)
      vi.advanceTimersByTime(ROTATION_MS)
    }
    expect(seen).toEqual(['speed', 'music', 'hardware', 'speed'])
    expect(s.rotationIndex).toBe(1)
    vi.advanceTimersByTime(ROTATION_MS - 1)
    r.setRotation(true) // restarts the timer: a full period again
    vi.advanceTimersByTime(ROTATION_MS - 1)
    expect(s.rotationIndex).toBe(1)
    vi.advanceTimersByTime(1)
    expect(s.rotationIndex).toBe(2)
    r.setRotation(false)
    vi.advanceTimersByTime(3 * ROTATION_MS)
    expect([s.rotationOn, s.rotationIndex]).toEqual([false, 0])
  })

  it('alternation flips only the choice of the view that shows', () => {
    const { s, v, timers } = islandFixture()
    useRotation(s, v, timers).startAlternation()
    vi.advanceTimersByTime(ALTERNATION_MS)
    expect([s.showUpload, s.showCpu]).toEqual([true, true])
    s.hardwareMode = true
    vi.advanceTimersByTime(ALTERNATION_MS)
    expect([s.showUpload, s.showCpu]).toEqual([true, false])
    s.toastShowing = true // covered: neither flips
    vi.advanceTimersByTime(ALTERNATION_MS)
    expect([s.showUpload, s.showCpu]).toEqual([true, false])
  })
})

import { reactive, toRefs } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { islandViews, type IslandViews } from './state'
import { islandFixture, withFakeClock } from './testFixture'
import { ALTERNATION_MS, ROTATION_MS, useRotation } from './useRotation'

/** The rotation joined to the views as the island joins them. */
function setup() {
  const { s, timers } = islandFixture()
  let v: IslandViews | null = null
  const r = useRotation(() => v!.activeView.value, timers)
  v = islandViews(reactive({ ...toRefs(s), ...toRefs(r.state) }))
  return { s, v, r, c: r.state }
}

describe('rotation and alternation', () => {
  withFakeClock()

  it('rotates speed, music, hardware every 5 s; on again keeps the index, off goes back to speed', () => {
    const { v, r, c } = setup()
    r.setRotation(true)
    const seen = []
    for (let i = 0; i < 4; i++) {
      seen.push(v.modeView.value)
      vi.advanceTimersByTime(ROTATION_MS)
    }
    expect(seen).toEqual(['speed', 'music', 'hardware', 'speed'])
    expect(c.rotationIndex).toBe(1)
    vi.advanceTimersByTime(ROTATION_MS - 1)
    r.setRotation(true) // restarts the timer: a full period again
    vi.advanceTimersByTime(ROTATION_MS - 1)
    expect(c.rotationIndex).toBe(1)
    vi.advanceTimersByTime(1)
    expect(c.rotationIndex).toBe(2)
    r.setRotation(false)
    vi.advanceTimersByTime(3 * ROTATION_MS)
    expect([c.rotationOn, c.rotationIndex]).toEqual([false, 0])
  })

  it('the page event turns it on or off; anything but a boolean is ignored', () => {
    const { r, c } = setup()
    r.onRotationMode({ enabled: true })
    vi.advanceTimersByTime(ROTATION_MS)
    r.onRotationMode({ enabled: 'false' })
    r.onRotationMode(null)
    expect([c.rotationOn, c.rotationIndex]).toEqual([true, 1])
    r.onRotationMode({ enabled: false })
    expect([c.rotationOn, c.rotationIndex]).toEqual([false, 0])
  })

  it('alternation flips only the choice of the view that shows', () => {
    const { s, r, c } = setup()
    r.startAlternation()
    vi.advanceTimersByTime(ALTERNATION_MS)
    expect([c.showUpload, c.showCpu]).toEqual([true, true])
    s.hardwareMode = true
    vi.advanceTimersByTime(ALTERNATION_MS)
    expect([c.showUpload, c.showCpu]).toEqual([true, false])
    s.toastShowing = true // covered: neither flips
    vi.advanceTimersByTime(ALTERNATION_MS)
    expect([c.showUpload, c.showCpu]).toEqual([true, false])
  })
})

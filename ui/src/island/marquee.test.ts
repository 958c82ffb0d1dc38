import { describe, expect, it } from 'vitest'
import { marqueePlan } from './marquee'

describe('marquee', () => {
  it.each([
    [100, 150, null],
    [150, 150, null],
    [150.5, 150, { distance: 21, periodSeconds: 4.5 }],
    [210, 150, { distance: 80, periodSeconds: 4.5 }],
    [211, 150, { distance: 81, periodSeconds: 4.5 }],
    [250, 150, { distance: 120, periodSeconds: 120 / 18 }],
  ])('a %d px line in a %d px box: %j', (w, b, plan) => {
    const got = marqueePlan(w, b)
    expect(got?.distance).toBe(plan?.distance)
    if (plan) expect(got!.periodSeconds).toBeCloseTo(plan.periodSeconds, 9)
  })

  it.each([
    // line, box: the stops under reduced motion (start and end included), each held 3 s
    [357, 160, 3], // 217 px to go, 120 px a jump
    [170, 160, 2],
    [280, 160, 3], // 140 px: just over one jump
    [1000, 160, 9], // 860 px in eight jumps
  ])('under reduced motion a %d px line in a %d px box stops %d times', (w, b, positions) => {
    const plan = marqueePlan(w, b)!
    expect([plan.positions, plan.stepPeriodSeconds]).toEqual([positions, positions * 3])
    // no jump moves more than three quarters of the box: the reader keeps their place
    expect(plan.distance / (plan.positions - 1)).toBeLessThanOrEqual(b * 0.75)
  })
})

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
})

import { describe, expect, it } from 'vitest'
import { shrinkOut, springIn } from './motion'

describe('spring-in', () => {
  it.each([
    [0, 0, 0],
    [0.075, null, 0.5],
    [0.125, 1, 0.8333],
    [0.15, null, 1],
    [0.6, null, 1],
  ])('at %d s: scale %j, opacity %d', (t, scale, opacity) => {
    const f = springIn(t)
    if (scale !== null) expect(f.scale).toBeCloseTo(scale, 6)
    expect(f.opacity).toBeCloseTo(opacity, 3)
  })

  it('peaks near 1.10 at about 0.195 s', () => {
    let peak = { t: 0, scale: 0 }
    for (let t = 0; t <= 0.6; t += 0.001) {
      const s = springIn(t).scale
      if (s > peak.scale) peak = { t, scale: s }
    }
    expect(peak.scale).toBeCloseTo(1.1, 1)
    expect(peak.t).toBeGreaterThan(0.18)
    expect(peak.t).toBeLessThan(0.21)
  })
})

describe('shrink-out', () => {
  it.each([
    [0, 1, 1],
    [0.5, 0.875, 0.25],
    [2 / 3, 1 - 8 / 27, 0],
    [1, 0, 0],
  ])('at %d of 300 ms: scale %d, opacity %d', (p, scale, opacity) => {
    const f = shrinkOut(p)
    expect(f.scale).toBeCloseTo(scale, 6)
    expect(f.opacity).toBeCloseTo(opacity, 6)
  })
})

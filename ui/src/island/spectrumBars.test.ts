import { describe, expect, it } from 'vitest'
import { drawnLevel, nextBars, REST_LEVEL, SPECTRUM_STEP } from './spectrumBars'

describe('spectrum bars as drawn', () => {
  it('rounds each level to the step and draws a missing one at rest', () => {
    expect(drawnLevel(0.35)).toBe(0.35)
    expect(drawnLevel(0.951)).toBeCloseTo(0.95, 10)
    expect(Math.abs(drawnLevel(0.6123) - 0.6123)).toBeLessThanOrEqual(SPECTRUM_STEP / 2)
    expect([null, NaN, Infinity, 'x'].map(drawnLevel)).toEqual(Array(4).fill(REST_LEVEL))
  })

  it('answers null when no bar moves, the new bars otherwise', () => {
    const drawn = [0.6, 0.35, 0.35, 0.35, 0.35].map(drawnLevel)
    expect(nextBars(drawn, [0.6004, 0.3502, 0.349, 0.35, 0.351])).toBeNull()
    expect(nextBars(drawn, [0.7, 0.35, 0.35, 0.35, 0.35])).toEqual([0.7, 0.35, 0.35, 0.35, 0.35].map(drawnLevel))
    expect(nextBars(drawn, [0.6, 0.35, 0.35, 0.35])).toHaveLength(4)
  })
})

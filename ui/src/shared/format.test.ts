import { describe, expect, it } from 'vitest'
import { isHighRate, isHotPercent, percentText, rateFromTotals, speedText } from './format'

describe('speed text', () => {
  it.each([
    [0, '0 B/s'],
    [1023, '1023 B/s'],
    [1024, '1.0 KB/s'],
    [1536, '1.5 KB/s'],
    [1048575, '1024.0 KB/s'],
    [1048576, '1.0 MB/s'],
    [1.5 * 1048576, '1.5 MB/s'],
  ])('%d B/s reads %s', (rate, text) => expect(speedText(rate)).toBe(text))
})

describe('rates from totals', () => {
  it.each([
    [1000, 1000, 0],
    [0, 800, 1000],
    [100, 101, 1], // 1.25 rounds to whole bytes
    [0, 1258292, 1572865],
  ])('%d → %d gives %d B/s', (a, b, r) => expect(rateFromTotals(a, b)).toBe(r))

  it('marks high traffic from 1 MiB/s on', () => {
    expect(isHighRate(1048575)).toBe(false)
    expect(isHighRate(1048576)).toBe(true)
  })
})

describe('hardware percentages', () => {
  it.each([
    [12.4, '12%'],
    [12.5, '13%'],
    [89.4, '89%'],
    [0, '0%'],
  ])('%d reads %s', (v, t) => expect(percentText(v)).toBe(t))

  it.each([
    ['90%', true],
    ['89%', false],
    ['100%', true],
    ['0%', false],
  ])('%s is drawn hot: %s', (t, hot) => expect(isHotPercent(t)).toBe(hot))
})

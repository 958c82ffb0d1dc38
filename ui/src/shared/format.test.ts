import { describe, expect, it } from 'vitest'
import { isHighRate, isHotPercent, percentText, ratePerSecond, speedText } from './format'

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

describe('rates from a step and the time that really passed', () => {
  it.each([
    [0, 1000, 0],
    [1000, 1000, 1000],
    [800, 800, 1000], // the island's period on time
    [2000, 1600, 1250], // a timer 0.8 s late: not double
    [1000, 4000, 250], // after a pause of the page
    [500, 400, 1250], // an early reading
    [1, 800, 1], // 1.25 rounds to whole bytes
    [-800, 800, -1000], // a total that went down comes out negative, the callers decide
    [1000, 199, null], // readings too close to say: measured with the next one
    [1000, 0, null],
    [1000, Number.NaN, null],
  ])('%d bytes over %d ms gives %s B/s', (step, ms, rate) => expect(ratePerSecond(step, ms)).toBe(rate))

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

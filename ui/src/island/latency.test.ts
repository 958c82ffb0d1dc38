import { describe, expect, it } from 'vitest'
import { latencyFromAnswer, latencyFromFailure, latencyMessage } from './latency'
import { inChinese } from './testFixture'

describe('latency classification', () => {
  it.each([
    [20, 'good'],
    [149, 'good'],
    [150, 'warning'],
    [900, 'warning'],
    [null, 'warning'],
  ])('an answer of %j ms is %s', (ms, state) => expect(latencyFromAnswer(ms)).toBe(state))

  it.each([
    [true, 60000, 'warning'],
    [false, 3000, 'warning'],
    [false, 4999, 'warning'],
    [false, 5000, 'error'],
    [false, 6000, 'error'],
  ])('a failed probe with high traffic %s, %d ms after it, is %s', (high, since, state) =>
    expect(latencyFromFailure(high, since)).toBe(state))

  it.each([
    ['good', 'error', '网络连接已断开'],
    ['warning', 'error', '网络连接已断开'],
    ['error', 'good', '网络已恢复连接'],
    ['error', 'warning', null],
    ['warning', 'good', null],
    ['error', 'error', null],
    ['good', 'warning', null],
  ] as const)('%s → %s queues %j', (from, to, msg) => {
    const said = latencyMessage(from, to)
    expect(said && inChinese(said)).toBe(msg)
  })
})

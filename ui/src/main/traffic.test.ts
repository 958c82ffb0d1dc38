import { describe, expect, it } from 'vitest'
import { addToDay, dayKey, formatBytes, sevenDayColumns, totals } from './traffic'
import { TrafficMeter } from './trafficMeter'
import type { TrafficStats } from '../store/settings'

describe('byte amounts', () => {
  it.each([
    [0, '0', 'B'],
    [1, '1', 'B'],
    [1023, '1023', 'B'],
    [1536, '1.5', 'KB'],
    [1024 * 1024, '1', 'MB'],
    [1234567, '1.18', 'MB'],
    [2 * 1024 ** 3, '2', 'GB'],
    [5.5 * 1024 ** 4, '5.5', 'TB'],
    [3 * 1024 ** 5, '3072', 'TB'],
  ])('%d bytes read %s %s', (bytes, value, unit) => expect(formatBytes(bytes)).toEqual({ value, unit }))
})

describe('day statistics', () => {
  it('keys days by the local calendar', () => {
    expect(dayKey(new Date(2025, 0, 5, 23, 59, 59))).toBe('2025-01-05')
    expect(dayKey(new Date(2025, 0, 6, 0, 0, 0))).toBe('2025-01-06')
  })

  it('gives seven columns across a month boundary, today at the right, MiB to two decimals', () => {
    const stats: TrafficStats = {
      '2025-02-26': { up: 1024 * 1024, down: 5 * 1024 * 1024 },
      '2025-03-01': { up: 1_500_000, down: 0 },
      '2025-03-04': { up: 0, down: 3 * 1024 * 1024 + 5243 },
    }
    const cols = sevenDayColumns(stats, new Date(2025, 2, 4, 0, 0, 1))
    expect(cols.labels).toEqual(['02-26', '02-27', '02-28', '03-01', '03-02', '03-03', '03-04'])
    expect(cols.up).toEqual([1, 0, 0, 1.43, 0, 0, 0])
    expect(cols.down).toEqual([5, 0, 0, 0, 0, 0, 3.01])
  })

  it("counts this month's traffic only in the same year", () => {
    const stats: TrafficStats = {
      '2024-03-10': { up: 100, down: 100 },
      '2025-03-01': { up: 10, down: 20 },
      '2025-02-28': { up: 1, down: 1 },
    }
    expect(totals(stats, new Date(2025, 2, 15))).toEqual({ up: 111, down: 121, month: 30 })
  })

  it('reads malformed members as zero and never turns sums into text', () => {
    const stats = { '2025-03-01': { up: '12', down: 5 }, '2025-03-02': 'x', other: null } as unknown as TrafficStats
    expect(totals(stats, new Date(2025, 2, 2))).toEqual({ up: 0, down: 5, month: 5 })
    addToDay(stats, '2025-03-01', 10, 1)
    expect(stats['2025-03-01']).toEqual({ up: 1, down: 15 })
  })
})

describe('traffic meter', () => {
  const at = (s: number) => new Date(2025, 2, 1, 23, 59, 57 + s)

  it('records totals first, then adds each second with traffic to its local day and saves every fifth', () => {
    const saved: string[] = []
    const m = new TrafficMeter({}, (s) => saved.push(JSON.stringify(s)))
    expect(m.record(1000, 500, at(0))).toBeNull()
    expect(m.record(1000, 500, at(1))).toEqual({ down: 0, up: 0 }) // idle: no day, no count
    expect(m.stats).toEqual({})
    expect(m.record(3000, 600, at(2))).toEqual({ down: 2000, up: 100 })
    m.record(3100, 600, at(3)) // first second after midnight
    m.record(3200, 600, at(4))
    m.record(3300, 600, at(5))
    expect(saved).toEqual([])
    m.record(3400, 600, at(6))
    expect(saved).toHaveLength(1)
    expect(JSON.parse(saved[0])).toEqual({
      '2025-03-01': { up: 100, down: 2000 },
      '2025-03-02': { up: 0, down: 400 },
    })
    expect(m.unsaved).toBe(0)
  })

  it('never subtracts when a total goes down; the new total is the next reference', () => {
    const m = new TrafficMeter({ '2025-03-01': { up: 50, down: 50 } }, () => {})
    m.record(10_000, 5_000, at(0))
    expect(m.record(4_000, 5_100, at(1))).toEqual({ down: 0, up: 100 }) // adapter gone
    expect(m.record(4_500, 1_000, at(2))).toEqual({ down: 500, up: 0 }) // counter reset
    expect(m.record(4_500, 1_000, at(3))).toEqual({ down: 0, up: 0 })
    expect(m.stats['2025-03-01']).toEqual({ up: 150, down: 550 })
    expect(m.unsaved).toBe(2)
  })
})

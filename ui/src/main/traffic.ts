// Per-day traffic totals kept by the panel: local-date keys, byte formats and the chart columns.
import type { DayTraffic, TrafficStats } from '../store/settings'
import { CHART_DAYS } from './constants'

const MIB = 1024 * 1024
const UNITS = ['B', 'KB', 'MB', 'GB', 'TB'] as const

const pad = (n: number) => String(n).padStart(2, '0')

/** The local calendar date YYYY-MM-DD. */
export const dayKey = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`
export const monthKey = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}`

/** A stored count as a number: anything that is not a finite, non-negative number counts 0. */
const bytesOf = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0)

/** A day's member as numbers; a member that is not an object reads as an empty day. */
export function dayOf(stats: TrafficStats, key: string): DayTraffic {
  const m: unknown = Object.hasOwn(stats, key) ? stats[key] : undefined
  if (m === null || typeof m !== 'object') return { up: 0, down: 0 }
  const r = m as Record<string, unknown>
  return { up: bytesOf(r.up), down: bytesOf(r.down) }
}

/** Adds one sample to its day, creating the day when missing. */
export function addToDay(stats: TrafficStats, key: string, down: number, up: number): void {
  const day = dayOf(stats, key)
  stats[key] = { up: day.up + up, down: day.down + down }
}

export interface Totals {
  up: number
  down: number
  month: number
}

export function totals(stats: TrafficStats, now: Date): Totals {
  const month = monthKey(now) + '-'
  const t = { up: 0, down: 0, month: 0 }
  for (const key of Object.keys(stats)) {
    const d = dayOf(stats, key)
    t.up += d.up
    t.down += d.down
    if (key.startsWith(month)) t.month += d.up + d.down
  }
  return t
}

export interface ByteAmount {
  value: string
  unit: (typeof UNITS)[number]
}

/** A byte count as number and unit: 1536 gives "1.5" "KB"; at most two decimals, no trailing zeros. */
export function formatBytes(bytes: number): ByteAmount {
  if (!(bytes > 0)) return { value: '0', unit: 'B' }
  const k = Math.min(Math.max(Math.floor(Math.log(bytes) / Math.log(1024)), 0), UNITS.length - 1)
  return { value: String(Number((bytes / 1024 ** k).toFixed(2))), unit: UNITS[k] }
}

export const toMiB2 = (bytes: number) => Math.round((bytes / MIB) * 100) / 100

export interface ChartColumns {
  labels: string[]
  up: number[]
  down: number[]
}

/** The last seven local days, oldest first, in MiB rounded to two decimals. */
export function sevenDayColumns(stats: TrafficStats, now: Date): ChartColumns {
  const cols: ChartColumns = { labels: [], up: [], down: [] }
  for (let d = CHART_DAYS - 1; d >= 0; d--) {
    const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() - d)
    const key = dayKey(day)
    const t = dayOf(stats, key)
    cols.labels.push(key.slice(5))
    cols.up.push(toMiB2(t.up))
    cols.down.push(toMiB2(t.down))
  }
  return cols
}

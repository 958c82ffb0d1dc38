// Texts both pages draw from raw figures.

const KIB = 1024
const MIB = 1024 * 1024

/** A rate in bytes per second as the island and the speed card write it. */
export function speedText(rate: number): string {
  if (rate < KIB) return `${Math.round(rate)} B/s`
  if (rate < MIB) return `${(rate / KIB).toFixed(1)} KB/s`
  return `${(rate / MIB).toFixed(1)} MB/s`
}

/** A direction counts as high traffic from 1 MiB/s on. */
export const isHighRate = (rate: number) => rate >= MIB

/**
 * Two readings closer than this (answers that queued up behind a busy page) say too little about
 * a rate: the step is kept and measured with the next reading instead.
 */
export const MIN_RATE_INTERVAL_MS = 200

/**
 * Bytes per second from a byte step and the time that really passed between its two readings on
 * the page's monotonic clock, so a late timer (a busy machine, a throttled page, a resume from
 * suspend) does not inflate the speed. Null when the readings are too close to say.
 */
export function ratePerSecond(step: number, elapsedMs: number): number | null {
  if (!(elapsedMs >= MIN_RATE_INTERVAL_MS)) return null
  return Math.round((step * 1000) / elapsedMs)
}

/** A whole percentage, halves rounded up. */
export const percentText = (value: number) => `${Math.round(value)}%`

/** Hardware values of 90 % and more are drawn in the alarm colour. */
export function isHotPercent(text: string): boolean {
  const n = parseInt(text, 10)
  return Number.isFinite(n) && n >= 90
}

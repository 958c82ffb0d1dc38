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

/** Bytes per second from two byte totals taken one 0.8 s poll apart. */
export const rateFromTotals = (previous: number, current: number) => Math.round((current - previous) * 1.25)

/** A whole percentage, halves rounded up. */
export const percentText = (value: number) => `${Math.round(value)}%`

/** Hardware values of 90 % and more are drawn in the alarm colour. */
export function isHotPercent(text: string): boolean {
  const n = parseInt(text, 10)
  return Number.isFinite(n) && n >= 90
}

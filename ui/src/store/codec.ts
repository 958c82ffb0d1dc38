// Text encodings of the settings store. Only the exact text "true" reads as on.

export const encodeBool = (value: boolean): string => String(value)
export const decodeBool = (text: string | null): boolean => text === 'true'

/**
 * A whole number within [min, max]; the default when absent or anything else (not a number, a
 * fraction, out of range, "1e30", "0x10").
 */
export function decodeInteger(text: string | null, min: number, max: number, fallback: number): number {
  if (text === null || !/^\s*[+-]?\d{1,15}\s*$/.test(text)) return fallback
  const n = Number(text)
  return n >= min && n <= max ? n + 0 : fallback // n + 0: "-0" reads 0
}

export function decodeEnum<T extends string>(text: string | null, values: readonly T[], fallback: T): T {
  return values.includes(text as T) ? (text as T) : fallback
}

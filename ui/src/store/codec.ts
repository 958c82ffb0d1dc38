// Text encodings of the settings store. Only the exact text "true" reads as on.

export const encodeBool = (value: boolean): string => String(value)
export const decodeBool = (text: string | null): boolean => text === 'true'

/** The number of the stored text, or of the default text when absent or not a number. */
export function decodeNumber(text: string | null, fallback: number): number {
  if (text === null) return fallback
  const n = Number(text.trim() === '' ? NaN : text)
  return Number.isFinite(n) ? n : fallback
}

export function decodeEnum<T extends string>(text: string | null, values: readonly T[], fallback: T): T {
  return values.includes(text as T) ? (text as T) : fallback
}

import { describe, expect, it } from 'vitest'
import { isDarkTheme } from './theme'

describe('theme rule', () => {
  it.each([
    ['light', false, false],
    ['light', true, false],
    ['dark', false, true],
    ['system', true, true],
    ['system', false, false],
  ] as const)('%s with a dark system %s is dark: %s', (mode, systemDark, dark) =>
    expect(isDarkTheme(mode, systemDark)).toBe(dark))
})

import { describe, expect, it } from 'vitest'
import { decodeBool, decodeEnum, decodeNumber, encodeBool } from './codec'

describe('store encodings', () => {
  it.each([
    ['true', true],
    ['false', false],
    [null, false],
    ['True', false],
    ['TRUE', false],
    ['1', false],
    ['yes', false],
    [' true', false],
  ])('boolean text %j reads %s', (text, value) => expect(decodeBool(text)).toBe(value))

  it('writes booleans as their text form', () => {
    expect(encodeBool(true)).toBe('true')
    expect(encodeBool(false)).toBe('false')
  })

  it.each([
    ['40', 40],
    ['0', 0],
    [null, 100],
    ['abc', 100],
    ['', 100],
  ])('number text %j reads %d (default 100)', (text, value) => expect(decodeNumber(text, 100)).toBe(value))

  it.each([
    ['dark', 'dark'],
    ['system', 'system'],
    ['purple', 'light'],
    [null, 'light'],
  ])('theme mode %j reads %s', (text, value) =>
    expect(decodeEnum(text, ['light', 'dark', 'system'] as const, 'light')).toBe(value))
})

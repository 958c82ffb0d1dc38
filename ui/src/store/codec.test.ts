import { describe, expect, it } from 'vitest'
import { decodeBool, decodeEnum, decodeInteger, encodeBool } from './codec'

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
    ['100', 100],
    [' 7 ', 7],
    ['-0', 0],
    [null, 100],
    ['abc', 100],
    ['', 100],
    ['-1', 100],
    ['101', 100],
    ['-1e30', 100],
    ['1e2', 100],
    ['50.5', 100],
    ['0x10', 100],
    ['Infinity', 100],
    ['NaN', 100],
    ['12345678901234567890', 100],
  ])('integer text %j reads %d (range 0-100, default 100)', (text, value) =>
    expect(Object.is(decodeInteger(text, 0, 100, 100), value)).toBe(true))

  it.each([
    ['dark', 'dark'],
    ['system', 'system'],
    ['purple', 'light'],
    [null, 'light'],
  ])('theme mode %j reads %s', (text, value) =>
    expect(decodeEnum(text, ['light', 'dark', 'system'] as const, 'light')).toBe(value))
})

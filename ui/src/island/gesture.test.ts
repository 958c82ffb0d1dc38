import { describe, expect, it } from 'vitest'
import { movedBeyondThreshold } from './gesture'

describe('drag and click threshold', () => {
  it.each([
    [{ x: 5, y: 0 }, false],
    [{ x: 0, y: -5 }, false],
    [{ x: 5, y: 5 }, false],
    [{ x: 6, y: 0 }, true],
    [{ x: 0, y: -6 }, true],
    [{ x: -5.5, y: 0 }, true],
  ])('a move of %j is beyond: %s', (to, beyond) => expect(movedBeyondThreshold({ x: 0, y: 0 }, to)).toBe(beyond))
})

import { describe, expect, it } from 'vitest'
import { probeIslandVisible } from './islandProbe'

describe('island probe', () => {
  it.each([
    ['true at once', [true], true, 1],
    ['true on the third try after a failure', [false, 'fail', true], true, 3],
    ['never true', [false, 'fail', false, null, false, false, true], false, 6],
  ] as const)('%s', async (_n, answers, visible, asked) => {
    let calls = 0
    const waits: number[] = []
    const result = await probeIslandVisible(
      async () => {
        const a = answers[calls++]
        if (a === 'fail') throw new Error('window not found')
        return a as boolean
      },
      async (ms) => void waits.push(ms),
    )
    expect(result).toBe(visible)
    expect(calls).toBe(asked)
    expect(waits).toEqual(Array(visible ? asked - 1 : 5).fill(200))
  })
})

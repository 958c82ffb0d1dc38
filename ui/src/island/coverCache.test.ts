import { describe, expect, it } from 'vitest'
import { CoverCache, trackKey } from './coverCache'

describe('cover cache', () => {
  it('is emptied before the 52nd cover is stored, leaving one entry', () => {
    const cache = new CoverCache()
    for (let i = 1; i <= 51; i++) cache.set(`t${i}`, `u${i}`)
    expect(cache.size).toBe(51)
    cache.set('t52', 'u52')
    expect(cache.size).toBe(1)
    expect(cache.get('t52')).toBe('u52')
    expect(cache.get('t1')).toBeUndefined()
  })

  it('keeps 51 covers', () => {
    const cache = new CoverCache()
    for (let i = 1; i <= 51; i++) cache.set(`t${i}`, `u${i}`)
    expect(cache.get('t1')).toBe('u1')
  })

  it.each([
    ['晴天', '周杰伦', '晴天 - 周杰伦'],
    ['晴天', '', '晴天'],
  ])('track key of %j and %j is %j', (t, a, k) => expect(trackKey(t, a)).toBe(k))
})

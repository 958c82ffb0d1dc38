import { describe, expect, it } from 'vitest'
import { COVER_CACHE_BYTES, CoverCache, trackKey } from './coverCache'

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

  it('holds at most 16 MiB: a new 4 MiB cover every time pushes the oldest out', () => {
    expect(COVER_CACHE_BYTES).toBe(16 * 1024 * 1024)
    const cache = new CoverCache()
    const cover = (i: number) => `data:image/jpeg;base64,${String(i).padEnd(4 * 1024 * 1024, 'A')}`
    for (let i = 1; i <= 20; i++) {
      cache.set(`t${i}`, cover(i))
      expect(cache.heldBytes).toBeLessThanOrEqual(COVER_CACHE_BYTES)
    }
    expect(cache.size).toBe(3)
    expect([cache.get('t17'), cache.get('t18')]).toEqual([undefined, cover(18)])
    expect(cache.get('t20')).toBe(cover(20))
  })

  it.each([
    ['the oldest leaves for a new one', [['a', 10], ['b', 60], ['c', 10], ['d', 25]], ['b', 'c', 'd']],
    ['exactly the limit', [['a', 50], ['b', 50]], ['a', 'b']],
    ['one over the limit', [['a', 50], ['b', 50], ['c', 1]], ['b', 'c']],
    ['a cover as large as the limit empties it', [['a', 30], ['b', 30], ['c', 100]], ['c']],
    ['a cover larger than the limit is not kept', [['a', 10], ['b', 101]], ['a']],
    ['the same track again replaces its cover', [['a', 40], ['b', 40], ['a', 40]], ['a', 'b']],
  ] as [string, [string, number][], string[]][])('a cache of 100 bytes: %s', (_name, sets, kept) => {
    const cache = new CoverCache(50, 100)
    for (const [key, size] of sets) cache.set(key, 'u'.repeat(size - key.length))
    expect(['a', 'b', 'c', 'd'].filter((k) => cache.get(k) !== undefined)).toEqual(kept)
    expect(cache.heldBytes).toBe(kept.reduce((sum, k) => sum + k.length + (cache.get(k) ?? '').length, 0))
  })

  it.each([
    ['晴天', '周杰伦', '晴天 - 周杰伦'],
    ['晴天', '', '晴天'],
  ])('track key of %j and %j is %j', (t, a, k) => expect(trackKey(t, a)).toBe(k))
})

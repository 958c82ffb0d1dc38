import { effectScope, nextTick, reactive } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { islandFixture, withFakeClock } from './testFixture'
import { SPECTRUM_POLL_MS, useSpectrumReads } from './useSpectrumReads'

describe('spectrum reads', () => {
  withFakeClock()

  it('reads only while music plays in the music view, and once more when it stops', async () => {
    const { s, v, timers } = islandFixture()
    const music = reactive({ playing: false })
    const read = vi.fn()
    const scope = effectScope()
    scope.run(() => useSpectrumReads(music, v, timers, read).start())
    expect(read).toHaveBeenCalledTimes(1) // at rest from the start
    vi.advanceTimersByTime(10 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(1)

    s.musicMode = true
    music.playing = true
    await nextTick()
    vi.advanceTimersByTime(4 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(5)

    music.playing = false
    await nextTick()
    expect(read).toHaveBeenCalledTimes(6) // the bars go back to rest
    vi.advanceTimersByTime(10 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(6)

    music.playing = true
    await nextTick()
    scope.stop()
    vi.advanceTimersByTime(10 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(6)
  })
})

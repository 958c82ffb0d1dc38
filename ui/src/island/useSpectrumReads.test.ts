import { nextTick } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { islandFixture, withFakeClock } from './testFixture'
import { SPECTRUM_POLL_MS, useSpectrumReads } from './useSpectrumReads'

describe('spectrum reads', () => {
  withFakeClock()

  it('reads only while music plays in the music view, and once more when it stops', async () => {
    const { s, v, timers } = islandFixture()
    const read = vi.fn()
    const reads = useSpectrumReads(s, v, timers, read)
    reads.start()
    expect(read).toHaveBeenCalledTimes(1) // at rest from the start
    await vi.advanceTimersByTimeAsync(10 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(1)

    s.musicMode = true
    s.playing = true
    await nextTick()
    expect(read).toHaveBeenCalledTimes(2) // at once, then one every SPECTRUM_POLL_MS
    await vi.advanceTimersByTimeAsync(4 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(6)

    s.playing = false
    await nextTick()
    expect(read).toHaveBeenCalledTimes(7) // the bars go back to rest
    await vi.advanceTimersByTimeAsync(10 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(7)

    s.playing = true
    await nextTick()
    reads.stop()
    await vi.advanceTimersByTimeAsync(10 * SPECTRUM_POLL_MS)
    expect(read).toHaveBeenCalledTimes(8)
  })

  it('starts the next read once the host answers: a read that waits delays the next', async () => {
    const { s, v, timers } = islandFixture()
    let answer = () => {}
    const read = vi.fn(() => new Promise<void>((resolve) => (answer = resolve)))
    s.musicMode = true
    s.playing = true
    const reads = useSpectrumReads(s, v, timers, read)
    reads.start()
    expect(read).toHaveBeenCalledTimes(1)
    await vi.advanceTimersByTimeAsync(900) // the host holds the read: no other starts
    expect(read).toHaveBeenCalledTimes(1)
    answer()
    await vi.advanceTimersByTimeAsync(0)
    expect(read).toHaveBeenCalledTimes(2) // past SPECTRUM_POLL_MS already: at once
    answer()
    await vi.advanceTimersByTimeAsync(SPECTRUM_POLL_MS - 1)
    expect(read).toHaveBeenCalledTimes(2)
    await vi.advanceTimersByTimeAsync(1)
    expect(read).toHaveBeenCalledTimes(3)
    reads.stop()
  })
})

import { beforeEach, describe, expect, it, vi } from 'vitest'
import { TimerSet } from '../shared/timers'
import { withFakeClock } from './testFixture'
import { ANIMATION_END_WAIT_MS, DRAG_LOCK_MS, useResizeRequests } from './useResizeRequests'

const host = vi.hoisted(() => ({
  innerSize: vi.fn(),
  startIslandAnimation: vi.fn(),
}))
vi.mock('../host', () => ({
  shell: { innerSize: host.innerSize },
  commands: { startIslandAnimation: host.startIslandAnimation },
}))

describe('resize requests', () => {
  withFakeClock()
  beforeEach(() => {
    vi.stubGlobal('window', { devicePixelRatio: 1.5 })
    host.innerSize.mockReset().mockResolvedValue({ width: 225, height: 51 })
    host.startIslandAnimation.mockReset().mockResolvedValue(null)
  })

  it.each([true, false])('animates from the inner size in logical pixels to the target, pinned: %s', async (pinned) => {
    const { requestSize, currentSize } = useResizeRequests(() => pinned, new TimerSet())
    await requestSize({ width: 360, height: 65 })
    expect(host.startIslandAnimation).toHaveBeenCalledWith({
      startWidth: 150,
      startHeight: 34,
      targetWidth: 360,
      targetHeight: 65,
      isPinned: pinned,
    })
    expect(currentSize.value).toEqual({ width: 150, height: 34 })
  })

  it('holds the drag lock for 500 ms after the newest request', async () => {
    const { requestSize, dragLock } = useResizeRequests(() => false, new TimerSet())
    await requestSize({ width: 260, height: 42 })
    expect(dragLock.value).toBe(true)
    await vi.advanceTimersByTimeAsync(300)
    await requestSize({ width: 150, height: 34 })
    await vi.advanceTimersByTimeAsync(DRAG_LOCK_MS - 1)
    expect(dragLock.value).toBe(true)
    await vi.advanceTimersByTimeAsync(1)
    expect(dragLock.value).toBe(false)
  })

  it.each([
    ['the inner size', () => host.innerSize.mockRejectedValue(new Error('gone'))],
    ['the animation', () => host.startIslandAnimation.mockRejectedValue(new Error('gone'))],
  ])('a failure of %s is logged and releases the drag lock at once', async (_, fail) => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    fail()
    const { requestSize, dragLock } = useResizeRequests(() => false, new TimerSet())
    await requestSize({ width: 260, height: 42 })
    expect(dragLock.value).toBe(false)
    expect(err).toHaveBeenCalledWith('调用原生动画失败:', expect.any(Error))
    err.mockRestore()
  })

  // The host's frames grow around where the window was when its animation started: a docking
  // that moved the window meanwhile was put back by the next frame.
  describe('placements and animations never overlap', () => {
    function setup() {
      const r = useResizeRequests(() => false, new TimerSet())
      const log: string[] = []
      host.startIslandAnimation.mockImplementation(async (a: { targetWidth: number }) => void log.push(`animate ${a.targetWidth}`))
      const place = (name: string) => r.placeAlone(async () => void log.push(`${name} at ${r.currentSize.value.width}`))
      return { r, log, place }
    }

    it('a placement waits for the running animation to end, and uses the size it reached', async () => {
      const { r, log, place } = setup()
      void r.requestSize({ width: 260, height: 42 })
      const placed = place('dock')
      await vi.advanceTimersByTimeAsync(300)
      expect(log).toEqual(['animate 260'])
      r.onResized([260, 42])
      await placed
      expect(log).toEqual(['animate 260', 'dock at 260'])
    })

    it('a request made during a placement starts after it', async () => {
      const { r, log, place } = setup()
      let finish = () => {}
      const placed = r.placeAlone(() => new Promise<void>((resolve) => (finish = resolve)).then(() => void log.push('docked')))
      const requested = r.requestSize({ width: 260, height: 42 })
      await vi.advanceTimersByTimeAsync(200)
      expect(log).toEqual([])
      finish()
      await Promise.all([placed, requested])
      expect(log).toEqual(['docked', 'animate 260'])
      // Placements queue behind each other and behind that animation.
      void place('again')
      await vi.advanceTimersByTimeAsync(0)
      expect(log).toHaveLength(2)
    })

    it.each([
      ['no end is reported', () => {}],
      ['the animation failed', () => host.startIslandAnimation.mockRejectedValue(new Error('gone'))],
    ])('a placement goes ahead when %s', async (_, fail) => {
      const err = vi.spyOn(console, 'error').mockImplementation(() => {})
      const { r, log, place } = setup()
      fail()
      void r.requestSize({ width: 260, height: 42 })
      const placed = place('dock')
      await vi.advanceTimersByTimeAsync(ANIMATION_END_WAIT_MS)
      await placed
      expect(log.at(-1)).toBe('dock at 150')
      err.mockRestore()
    })
  })
})

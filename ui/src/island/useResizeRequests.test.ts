import { beforeEach, describe, expect, it, vi } from 'vitest'
import { TimerSet } from '../shared/timers'
import { withFakeClock } from './testFixture'
import { DRAG_LOCK_MS, useResizeRequests } from './useResizeRequests'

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
})

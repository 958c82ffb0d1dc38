import { effectScope } from 'vue'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { TimerSet, useTimers } from './timers'

describe('timer set', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('runs repeats and one-shots until cancelled one by one or all together', async () => {
    const timers = new TimerSet()
    const tick = vi.fn()
    const once = vi.fn()
    const stopTick = timers.every(100, tick)
    timers.after(150, once)
    const cancelled = vi.fn()
    timers.after(50, cancelled)()
    const waited = vi.fn()
    void timers.wait(120).then(waited)
    await vi.advanceTimersByTimeAsync(200)
    expect([tick.mock.calls.length, once.mock.calls.length, cancelled.mock.calls.length]).toEqual([2, 1, 0])
    expect(waited).toHaveBeenCalledTimes(1)
    stopTick()
    timers.every(100, tick)
    timers.after(500, once)
    timers.clear()
    vi.advanceTimersByTime(1000)
    expect([tick.mock.calls.length, once.mock.calls.length]).toEqual([2, 1])
    expect(vi.getTimerCount()).toBe(0)
  })

  it('is closed when the scope that made it stops: no timer runs, none starts', () => {
    const scope = effectScope()
    const timers = scope.run(() => useTimers())!
    const work = vi.fn()
    timers.every(10, work)
    timers.after(10, work)
    scope.stop()
    timers.every(10, work)
    timers.after(10, work)
    vi.advanceTimersByTime(100)
    expect(work).not.toHaveBeenCalled()
    expect(vi.getTimerCount()).toBe(0)
  })
})

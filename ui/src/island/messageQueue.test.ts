import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { batteryToast, MessageQueue, type ToastEntry } from './messageQueue'
import { inChinese } from './testFixture'

describe('system message queue', () => {
  let log: string[]
  let covered: boolean
  let queue: MessageQueue
  beforeEach(() => {
    vi.useFakeTimers()
    log = []
    covered = false
    queue = new MessageQueue({
      canStart: () => !covered,
      show: (e: ToastEntry) => log.push(`show ${e.text} ${e.type} @${Date.now()}`),
      hide: () => log.push(`hide @${Date.now()}`),
    })
    vi.setSystemTime(0)
  })
  afterEach(() => vi.useRealTimers())

  it('shows entries in order, 2000 ms each with 200 ms gaps', () => {
    queue.push('a', 'battery-charge')
    queue.push('b', 'battery-low')
    queue.push('c')
    vi.advanceTimersByTime(10000)
    expect(log).toEqual([
      'show a battery-charge @0',
      'hide @2000',
      'show b battery-low @2200',
      'hide @4200',
      'show c app @4400',
      'hide @6400',
    ])
  })

  it('waits while covered and starts when asked again', () => {
    covered = true
    queue.push('a', 'sys')
    vi.advanceTimersByTime(5000)
    expect(log).toEqual([])
    covered = false
    queue.tryStart()
    expect(log).toEqual(['show a sys @5000'])
  })

  it('finishes a covered toast unseen before the next one', () => {
    queue.push('a')
    covered = true
    queue.push('b')
    vi.advanceTimersByTime(3000)
    expect(log).toEqual(['show a app @0', 'hide @2000'])
  })
})

describe('battery toasts', () => {
  it.each([
    [{ state: 'charging', percent: 56 }, '已接入电源，当前电量 56%', 'battery-charge'],
    [{ state: 'discharging', percent: 20 }, '电池电量低，剩余 20%', 'battery-low'],
    [{ state: 'discharging', percent: 21 }, null, null],
    [{ state: 'full', percent: 100 }, null, null],
    [{ state: 'charging' }, null, null],
    ['charging', null, null],
  ])('%j gives %j', (payload, text, type) => {
    const t = batteryToast(payload)
    expect(t ? inChinese(t.text) : null).toBe(text)
    expect(t?.type ?? null).toBe(type)
  })
})

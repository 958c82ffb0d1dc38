import { effectScope } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { TOAST_GAP_MS, TOAST_SHOW_MS } from './messageQueue'
import { islandFixture, withFakeClock } from './testFixture'
import { useToasts } from './useToasts'
import type { LogicalSize } from './views'

function setup() {
  const f = islandFixture()
  const sizes: string[] = []
  const scope = effectScope()
  const requestSize = async (size: LogicalSize) => void sizes.push(`${size.width}x${size.height} @${Date.now()}`)
  const t = scope.run(() => useToasts(f.s, f.v, requestSize))!
  return { ...f, t, sizes, scope }
}

describe('system messages on the capsule', () => {
  withFakeClock()

  it('a message widens the capsule for its time, then gives back the base size unless a cover holds it', () => {
    const { s, t, sizes } = setup()
    t.say('已锁定', 'lock')
    expect([s.toastShowing, s.toast]).toEqual([true, { text: '已锁定', type: 'lock' }])
    vi.advanceTimersByTime(TOAST_SHOW_MS)
    expect(s.toastShowing).toBe(false)
    t.say('b')
    vi.advanceTimersByTime(TOAST_GAP_MS)
    s.expanded = true // the music view opened meanwhile: it keeps its size
    vi.advanceTimersByTime(TOAST_SHOW_MS)
    expect(sizes).toEqual(['260x42 @0', '150x34 @2000', '260x42 @2200'])
  })

  it('waits under a notification until told to go on', () => {
    const { s, t } = setup()
    s.notificationShowing = true
    t.say('a')
    expect(s.toastShowing).toBe(false)
    s.notificationShowing = false
    t.next()
    expect(s.toastShowing).toBe(true)
  })

  it('ends with its scope: a showing message is never hidden, a waiting one never shows', () => {
    const { s, t, sizes, scope } = setup()
    t.say('a')
    t.say('b')
    scope.stop()
    vi.advanceTimersByTime(10 * TOAST_SHOW_MS)
    expect(sizes).toEqual(['260x42 @0'])
    expect(vi.getTimerCount()).toBe(0)
    expect(s.toast.text).toBe('a')
  })
})

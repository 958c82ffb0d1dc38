import { beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import { TimerSet } from '../shared/timers'
import { withFakeClock } from './testFixture'
import { stubLocalStorage } from '../test-support/memoryStorage'
import { SHOW_FLAG_DELAY_MS, useWindowVisibility } from './useWindowVisibility'

const host = vi.hoisted(() => ({ calls: [] as string[], failShow: false }))
vi.mock('../host', () => {
  const call = (name: string) => async (...args: unknown[]) => {
    host.calls.push(`${name}${args.length ? ' ' + JSON.stringify(args) : ''} @${Date.now()}`)
    if (name === 'window_show' && host.failShow) throw new Error('gone')
    return null
  }
  return {
    shell: { showWindow: call('window_show'), hideWindow: call('window_hide'), setAlwaysOnTop: call('window_set_always_on_top') },
    emit: call('emit'),
  }
})

function setup(settings: Record<string, string> = {}) {
  stubLocalStorage(settings)
  const s = reactive({ notificationShowing: false })
  const w = useWindowVisibility(() => s.notificationShowing, new TimerSet())
  return { s, w, c: w.state }
}

describe('island visibility', () => {
  withFakeClock()
  beforeEach(() => {
    // The show and hide animations step per display frame.
    vi.stubGlobal('performance', { now: () => Date.now() })
    vi.stubGlobal('requestAnimationFrame', (step: () => void) => setTimeout(step, 16))
    host.calls.length = 0
    host.failShow = false
  })

  it('the main panel switch: show, always on top, the flag 40 ms later; off hides after the shrink-out', async () => {
    const { c, w } = setup()
    await w.onVisibility({ show: true })
    expect(host.calls).toEqual(['window_show @0', 'window_set_always_on_top [true] @0'])
    await vi.advanceTimersByTimeAsync(SHOW_FLAG_DELAY_MS - 1)
    expect(c.visible).toBe(false)
    await vi.advanceTimersByTimeAsync(1)
    expect([c.visible, c.displayed]).toEqual([true, true])
    await vi.advanceTimersByTimeAsync(700)
    expect([c.capsuleScale, c.capsuleOpacity]).toEqual([1, 1])
    await w.onVisibility({ show: false })
    await vi.advanceTimersByTimeAsync(400)
    expect([c.visible, c.displayed, c.capsuleOpacity]).toEqual([false, false, 0])
    expect(host.calls.slice(2).map((c) => c.replace(/ @\d+$/, ''))).toEqual([
      'window_hide',
      'emit ["island-status-sync",{"visible":false}]',
    ])
    await w.onVisibility({ show: 'yes' })
    expect(host.calls).toHaveLength(4)
  })

  it('silent mode hides unless a notification shows; leaving it shows and tells the main panel', async () => {
    const { s, c, w } = setup()
    await w.show()
    s.notificationShowing = true
    w.onMsgMode({ enabled: true })
    expect([c.silent, c.visible]).toEqual([true, true])
    s.notificationShowing = false
    w.onMsgMode({ enabled: true })
    expect(c.visible).toBe(false)
    host.calls.length = 0
    w.onMsgMode({ enabled: false })
    await vi.advanceTimersByTimeAsync(0)
    expect([c.silent, c.visible]).toEqual([false, true])
    expect(host.calls).toEqual(['window_show @0', 'emit ["island-status-sync",{"visible":true}] @0'])
  })

  it('a window that fails to show is logged and the flag still turns on', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    host.failShow = true
    const { c, w } = setup()
    await w.show()
    expect(err).toHaveBeenCalledWith('显示窗口失败:', expect.any(Error))
    expect(c.visible).toBe(true)
    err.mockRestore()
  })
})

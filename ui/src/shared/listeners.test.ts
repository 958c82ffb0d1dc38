import { effectScope } from 'vue'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { useEventListener, useHostEvent } from './listeners'

describe('scoped listeners', () => {
  afterEach(() => vi.unstubAllGlobals())

  it('DOM and host listeners end when their scope stops', () => {
    const handlers = new Map<string, (payload: unknown) => void>()
    vi.stubGlobal('window', {
      __TWL__: {
        listen(event: string, handler: (payload: unknown) => void) {
          handlers.set(event, handler)
          return () => handlers.delete(event)
        },
      },
    })
    const target = new EventTarget()
    const clicks = vi.fn()
    const payloads = vi.fn()
    const scope = effectScope()
    scope.run(() => {
      useEventListener(target, 'blur', clicks)
      useHostEvent('system-event', payloads)
    })
    target.dispatchEvent(new Event('blur'))
    handlers.get('system-event')?.('hi')
    expect([clicks.mock.calls.length, payloads.mock.calls]).toEqual([1, [['hi']]])

    scope.stop()
    target.dispatchEvent(new Event('blur'))
    expect(clicks).toHaveBeenCalledTimes(1)
    expect(handlers.size).toBe(0)
  })
})

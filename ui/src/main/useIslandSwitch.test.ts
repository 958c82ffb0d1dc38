import { effectScope } from 'vue'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { PROBE_GAP_MS } from './constants'
import { useIslandSwitch } from './useIslandSwitch'

/** A host whose island answers `visible`, with its event listeners and emitted events kept. */
function fakeHost(visible: () => boolean) {
  const listeners = new Map<string, (payload: unknown) => void>()
  const emitted: unknown[] = []
  const asked: string[] = []
  vi.stubGlobal('window', {
    __TWL__: {
      label: 'main',
      async invoke(name: string) {
        asked.push(name)
        return visible()
      },
      listen(event: string, handler: (payload: unknown) => void) {
        listeners.set(event, handler)
        return () => listeners.delete(event)
      },
      async emit(event: string, payload: unknown) {
        emitted.push([event, payload])
      },
    },
  })
  return { listeners, emitted, asked }
}

describe('island switch', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  it('shows what the probe and the island report; the switch asks the island to show or hide', async () => {
    const host = fakeHost(() => true)
    const scope = effectScope()
    const island = scope.run(() => useIslandSwitch())!
    await scope.run(() => island.start())
    expect([island.visible.value, host.asked]).toEqual([true, ['is_widget_visible']])
    host.listeners.get('island-status-sync')?.({ visible: false })
    expect(island.visible.value).toBe(false)
    host.listeners.get('island-status-sync')?.({ visible: 'yes' })
    expect(island.visible.value).toBe(false)
    island.toggle()
    island.toggle()
    await Promise.resolve()
    expect(host.emitted).toEqual([
      ['control-island-visibility', { show: true }],
      ['control-island-visibility', { show: false }],
    ])
    scope.stop()
    expect(host.listeners.size).toBe(0)
  })

  it('a probe still waiting when the scope ends asks no more', async () => {
    const host = fakeHost(() => false)
    const scope = effectScope()
    const island = scope.run(() => useIslandSwitch())!
    void scope.run(() => island.start())
    await vi.advanceTimersByTimeAsync(PROBE_GAP_MS)
    expect(host.asked).toHaveLength(2)
    scope.stop()
    await vi.advanceTimersByTimeAsync(10 * PROBE_GAP_MS)
    expect(host.asked).toHaveLength(2)
    expect(vi.getTimerCount()).toBe(0)
  })
})

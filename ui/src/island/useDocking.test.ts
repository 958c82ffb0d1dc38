import { beforeEach, describe, expect, it, vi } from 'vitest'
import { TimerSet } from '../shared/timers'
import { DOCK_DELAY_MS } from './docking'
import { withFakeClock } from './testFixture'
import { useDocking } from './useDocking'

const host = vi.hoisted(() => ({ calls: [] as string[] }))
vi.mock('../host', () => {
  const call = (name: string, answer: unknown = null) => async (...args: unknown[]) => {
    host.calls.push(`${name}${args.length ? ' ' + args.join(',') : ''}`)
    return answer
  }
  return {
    shell: {
      dockingMonitor: call('monitor', { x: 0, y: 0, width: 1920, height: 1080, scale: 1 }),
      setSize: call('size'),
      innerSize: call('inner', { width: 150, height: 34 }),
      setPosition: call('position'),
      showWindow: call('show'),
      hideWindow: call('hide'),
    },
  }
})

function setup({ pinned = false, shown = true } = {}) {
  const placement = { pinned, shown }
  const d = useDocking(
    {
      pinned: () => placement.pinned,
      size: () => ({ width: 150, height: 34 }),
      shown: () => placement.shown,
      placeAlone: async (place) => void (await place()),
    },
    new TimerSet(),
  )
  const placed = async () => {
    await vi.advanceTimersByTimeAsync(DOCK_DELAY_MS)
    const calls = host.calls.filter((c) => c.startsWith('position') || c === 'show')
    host.calls.length = 0
    return calls
  }
  return { placement, d, placed }
}

describe('island docking', () => {
  withFakeClock()
  beforeEach(() => {
    vi.stubGlobal('window', { devicePixelRatio: 1 })
    host.calls.length = 0
  })

  it.each([
    ['at the top centre', false, ['position 885,12', 'show']],
    ['on the taskbar while pinned', true, ['position 10,1043', 'show']],
  ])('docks %s and shows the island', async (_, pinned, expected) => {
    const { d, placed } = setup({ pinned })
    void d.dock()
    expect(await placed()).toEqual(expected)
  })

  it('a hidden island is placed but not shown', async () => {
    const { d, placed } = setup({ shown: false })
    void d.dock()
    expect(await placed()).toEqual(['position 885,12'])
  })

  it('docks again on a monitor change until dragged; resetting the position docks it again', async () => {
    const { d, placed } = setup()
    d.onMonitorsChanged()
    expect(await placed()).toHaveLength(2)
    d.undock()
    d.onMonitorsChanged()
    expect(await placed()).toEqual([])
    void d.dockTop()
    expect(await placed()).toHaveLength(2)
    d.onMonitorsChanged()
    expect(await placed()).toHaveLength(2)
  })
})

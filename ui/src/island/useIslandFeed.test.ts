import { effectScope, nextTick, reactive } from 'vue'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { type Feed, type FeedWants, useIslandFeed } from './useIslandFeed'

const told: unknown[] = []
const listeners = new Set<(payload: unknown) => void>()
vi.mock('../host', () => ({
  commands: { setIslandFeed: async (args: unknown) => void told.push(args) },
  listen: (_: string, handler: (payload: unknown) => void) => {
    listeners.add(handler)
    return () => listeners.delete(handler)
  },
}))
const send = (feed: unknown) => listeners.forEach((h) => h(feed))

describe('island feed', () => {
  beforeEach(() => {
    told.length = 0
    listeners.clear()
  })

  it('asks the host for what the island shows, again when it changes, and stops with the scope', async () => {
    const wants = reactive<FeedWants>({ music: false, notifications: true, hardware: false })
    // The notifications switch is only read from the store: no watcher sees it change.
    let notifications = true
    const heard: Feed[] = []
    const scope = effectScope()
    scope.run(() => useIslandFeed(() => ({ ...wants, notifications }), (f) => heard.push(f)).start())
    const off = { on: false, music: false, notifications: false, hardware: false }
    // Off first: a page loaded again gets everything sent once more.
    expect(told).toEqual([off, { on: true, music: false, notifications: true, hardware: false }])
    told.shift()

    wants.music = true
    await nextTick()
    wants.hardware = true
    wants.hardware = false // back before the watcher ran: nothing new to tell
    await nextTick()
    expect(told).toHaveLength(2)
    expect(told[1]).toEqual({ on: true, music: true, notifications: true, hardware: false })

    notifications = false
    send({ net: [1, 2] })
    expect(told[2]).toEqual({ on: true, music: true, notifications: false, hardware: false })
    send({ net: [3, 4] })
    expect(told).toHaveLength(3)
    send(null) // anything may arrive on the wire
    send('nonsense')
    expect(heard).toEqual([{ net: [1, 2] }, { net: [3, 4] }])

    scope.stop()
    expect(told[3]).toEqual({ on: false, music: false, notifications: false, hardware: false })
    expect(listeners.size).toBe(0)
  })
})

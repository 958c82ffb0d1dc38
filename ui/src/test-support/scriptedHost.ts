// For tests of a page's lifetime: a scripted host on window.__TWL__ that records every command
// and keeps every listener until it is unlistened, and a count of the DOM listeners still on.
import { vi } from 'vitest'

/** The host's answer to the `n`th call (from 0) of `name`; undefined answers null. */
export type HostScript = (name: string, n: number) => unknown

/** A host object for window.__TWL__ with the page's `label`. */
export function scriptedHost(label: string, answer: HostScript) {
  const commands: string[] = []
  const args: unknown[] = []
  const hostListeners = new Map<string, Set<(payload: unknown) => void>>()
  const asked = new Map<string, number>()
  const host = {
    label,
    async invoke(name: string, a?: unknown) {
      commands.push(name)
      args.push(a)
      const n = asked.get(name) ?? 0
      asked.set(name, n + 1)
      return answer(name, n) ?? null
    },
    listen(event: string, handler: (payload: unknown) => void) {
      const set = hostListeners.get(event) ?? new Set()
      hostListeners.set(event, set.add(handler))
      return () => set.delete(handler)
    },
    async emit() {},
  }
  /** Host listeners still on. */
  const listening = () => [...hostListeners.values()].reduce((n, set) => n + set.size, 0)
  /** Delivers a host event to every listener on it. */
  const fire = (event: string, payload: unknown) => hostListeners.get(event)?.forEach((h) => h(payload))
  /** Someone listens to `event`. */
  const listensTo = (event: string) => (hostListeners.get(event)?.size ?? 0) > 0
  return { host, commands, args, listening, fire, listensTo }
}

/** Keeps in `live` a "name:type" entry for each listener added to `target` until it is removed. */
export function countListeners(target: EventTarget, name: string, live: Set<string>) {
  const add = target.addEventListener.bind(target)
  const remove = target.removeEventListener.bind(target)
  const keys = new Map<unknown, string>()
  vi.spyOn(target, 'addEventListener').mockImplementation((type, l, o) => {
    keys.set(l, `${name}:${type}`)
    live.add(`${name}:${type}`)
    add(type, l, o)
  })
  vi.spyOn(target, 'removeEventListener').mockImplementation((type, l, o) => {
    live.delete(keys.get(l) ?? '')
    remove(type, l, o)
  })
  return target
}

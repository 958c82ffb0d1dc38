// The one place that touches window.__TWL__: every page talks to the host through here, so the
// same page code runs against the real host or a scripted one.

export type Unlisten = () => void

interface Bridge {
  label: string
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>
  listen(event: string, handler: (payload: unknown) => void): Unlisten
  emit(event: string, payload: unknown): unknown
}

declare global {
  interface Window {
    __TWL__?: Bridge
  }
}

function bridge(): Bridge {
  const b = window.__TWL__
  if (!b) throw new Error('host bridge unavailable')
  return b
}

export function windowLabel(): string {
  return window.__TWL__?.label ?? ''
}

export async function invoke<T = unknown>(name: string, args?: Record<string, unknown>): Promise<T> {
  return (await bridge().invoke(name, args ?? {})) as T
}

export function listen<T = unknown>(event: string, handler: (payload: T) => void): Unlisten {
  try {
    return bridge().listen(event, (payload) => handler(payload as T))
  } catch (e) {
    console.error('事件监听失败:', event, e)
    return () => {}
  }
}

export async function emit(event: string, payload: unknown = null): Promise<void> {
  await bridge().emit(event, payload)
}

// Listeners that end with the effect scope that registered them.
import { listen } from '../host'
import { tryOnScopeDispose } from './scope'

/** A DOM listener, removed when the calling scope stops; also returns its own remover. */
export function useEventListener<K extends keyof WindowEventMap>(
  target: EventTarget,
  type: K,
  handler: (e: WindowEventMap[K]) => void,
): () => void {
  const listener = handler as EventListener
  target.addEventListener(type, listener)
  const stop = () => target.removeEventListener(type, listener)
  tryOnScopeDispose(stop)
  return stop
}

/** A page or host event, unlistened when the calling scope stops. */
export function useHostEvent<T = unknown>(event: string, handler: (payload: T) => void): () => void {
  const stop = listen<T>(event, handler)
  tryOnScopeDispose(stop)
  return stop
}

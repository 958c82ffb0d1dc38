// Listeners that end with the effect scope that registered them.
import { listen } from '../host'
import { tryOnScopeDispose } from './scope'

/** The events of the window and of the document. */
type PageEventMap = WindowEventMap & DocumentEventMap

/** A DOM listener, removed when the calling scope stops; also returns its own remover. */
export function useEventListener<K extends keyof PageEventMap>(
  target: EventTarget,
  type: K,
  handler: (e: PageEventMap[K]) => void,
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

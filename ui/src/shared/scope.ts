import { getCurrentScope, onScopeDispose } from 'vue'

/** Runs stop when the current effect scope ends; outside any scope (a bare unit test) it does nothing. */
export function tryOnScopeDispose(stop: () => void): boolean {
  if (!getCurrentScope()) return false
  onScopeDispose(stop)
  return true
}

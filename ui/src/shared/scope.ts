import { getCurrentScope, onScopeDispose } from 'vue'

/** Runs stop when the current effect scope ends; outside any scope (a bare unit test) it does nothing. */
export function tryOnScopeDispose(stop: () => void): boolean {
  if (!getCurrentScope()) return false
  onScopeDispose(stop)
  return true
}

/** Runs work in a scope, or not at all once that scope has ended. */
export type InScope = <T>(work: () => T) => T | undefined

/**
 * The calling effect scope, for work that starts after an await: what that work registers ends
 * with the scope, and once the scope has ended the work does not run. Outside any scope the work
 * simply runs.
 */
export function useInScope(): InScope {
  const scope = getCurrentScope()
  return (work) => (!scope ? work() : scope.active ? scope.run(work) : undefined)
}

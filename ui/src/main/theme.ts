// The panel's theme: the root element carries `dark-theme` for "dark", or for "system" while the
// system prefers a dark colour scheme.
import type { ThemeMode } from '../store/settings'
import { tryOnScopeDispose } from '../shared/scope'

const DARK_QUERY = '(prefers-color-scheme: dark)'

export const isDarkTheme = (mode: ThemeMode, systemDark: boolean) => mode === 'dark' || (mode === 'system' && systemDark)

export const systemPrefersDark = () => !!window.matchMedia?.(DARK_QUERY).matches

export function applyTheme(mode: ThemeMode, root: Element = document.documentElement): boolean {
  const dark = isDarkTheme(mode, systemPrefersDark())
  root.classList.toggle('dark-theme', dark)
  return dark
}

/** Calls `changed` on every change of the system's colour scheme until the calling scope ends. */
export function followSystemScheme(changed: () => void): () => void {
  const query = window.matchMedia?.(DARK_QUERY)
  if (!query) return () => {}
  query.addEventListener('change', changed)
  const stop = () => query.removeEventListener('change', changed)
  tryOnScopeDispose(stop)
  return stop
}

export const isDarkNow = (root: Element = document.documentElement) => root.classList.contains('dark-theme')

// @vitest-environment happy-dom
import { effectScope } from 'vue'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { useTheme } from './useTheme'

/** A system colour scheme that the test turns dark or light. */
function systemScheme() {
  const query = Object.assign(new EventTarget(), { matches: false })
  vi.stubGlobal('matchMedia', () => query)
  return (dark: boolean) => {
    query.matches = dark
    query.dispatchEvent(new Event('change'))
  }
}
const dark = () => document.documentElement.classList.contains('dark-theme')

describe('panel theme', () => {
  afterEach(() => {
    vi.unstubAllGlobals()
    localStorage.clear()
    document.documentElement.className = ''
  })

  it('applies the stored choice, follows the system only while "system" is chosen, and stops with its scope', () => {
    const setSystemDark = systemScheme()
    localStorage.setItem('twl_theme_mode', 'system')
    const scope = effectScope()
    const theme = scope.run(() => useTheme())!
    expect([dark(), theme.revision.value]).toEqual([false, 0])
    scope.run(() => theme.start())
    setSystemDark(true)
    expect([dark(), theme.revision.value]).toEqual([true, 2])

    theme.choose('light')
    expect([dark(), theme.mode.value, localStorage.getItem('twl_theme_mode')]).toEqual([false, 'light', 'light'])
    setSystemDark(false)
    expect(theme.revision.value).toBe(3)

    theme.choose('system')
    scope.stop()
    setSystemDark(true)
    expect([dark(), theme.revision.value]).toEqual([false, 4])
  })
})

// The panel's theme choice: kept in the store, applied to the page, followed with the system's
// colour scheme while "system" is chosen. `revision` counts every application, for the charts.
import { readonly, ref } from 'vue'
import { KEYS, readThemeMode, writeText, type ThemeMode } from '../store/settings'
import { applyTheme, followSystemScheme } from './theme'

export function useTheme() {
  const mode = ref<ThemeMode>(readThemeMode())
  const revision = ref(0)

  function apply() {
    applyTheme(mode.value)
    revision.value++
  }

  return {
    mode: readonly(mode),
    revision: readonly(revision),
    choose(next: ThemeMode) {
      mode.value = next
      writeText(KEYS.themeMode, next)
      apply()
    },
    /** Applies the stored choice and follows the system's scheme until the calling scope ends. */
    start() {
      apply()
      followSystemScheme(() => {
        if (mode.value === 'system') apply()
      })
    },
  }
}

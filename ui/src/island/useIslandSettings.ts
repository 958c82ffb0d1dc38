// The settings the island follows: read once from the store at set-up, then changed by the main
// panel's page events or by the island's own menu (which writes the store first).
import { reactive, readonly } from 'vue'
import { boolMember } from '../store/events'
import { hasKey, KEYS, readBool, readIslandTheme, readOpacity, writeBool } from '../store/settings'

export function useIslandSettings() {
  const s = reactive({
    opacity: readOpacity(),
    theme: readIslandTheme() as string,
    glow: readBool(KEYS.glowBorder),
    musicMode: readBool(KEYS.musicCtrl),
    hardwareMode: readBool(KEYS.hardwareMon),
    pinned: readBool(KEYS.pinTaskbar),
    locked: readBool(KEYS.positionLocked),
    /** Counts the times music control was turned on: the music view mounts afresh each time. */
    musicGeneration: 0,
  })

  /** Sets `name` from the payload's boolean `enabled`; returns whether it held one. */
  function setFrom(payload: unknown, name: 'musicMode' | 'hardwareMode' | 'pinned'): boolean {
    const enabled = boolMember(payload, 'enabled')
    if (enabled === undefined) return false
    s[name] = enabled
    return true
  }

  return {
    state: readonly(s),
    /** "control-island-opacity" */
    onOpacity(p: unknown) {
      const n = Number((p as { opacity?: unknown } | null)?.opacity)
      if (p && Number.isFinite(n)) s.opacity = n
    },
    /** "control-island-theme" */
    onTheme(p: unknown) {
      const theme = (p as { theme?: unknown } | null)?.theme
      if (typeof theme === 'string') s.theme = theme
    },
    /** "control-music-ctl": turning music on also turns the glow on, unless it was ever set. */
    onMusicCtl(p: unknown) {
      if (!setFrom(p, 'musicMode') || !s.musicMode) return
      if (!hasKey(KEYS.glowBorder)) {
        s.glow = true
        writeBool(KEYS.glowBorder, true)
      }
      s.musicGeneration++
    },
    /** "control-hardware-mon" */
    onHardwareMon: (p: unknown) => void setFrom(p, 'hardwareMode'),
    /** "control-pin-taskbar": returns whether the payload held the setting (the island docks again). */
    onPinTaskbar: (p: unknown) => setFrom(p, 'pinned'),
    /** The menu's glow switch: stored, then shown. */
    toggleGlow() {
      writeBool(KEYS.glowBorder, !s.glow)
      s.glow = !s.glow
      return s.glow
    },
    /** The menu's position lock: stored, then held. */
    toggleLock() {
      writeBool(KEYS.positionLocked, !s.locked)
      s.locked = !s.locked
      return s.locked
    },
  }
}

export type IslandSettings = ReturnType<typeof useIslandSettings>
export type IslandSettingsState = IslandSettings['state']

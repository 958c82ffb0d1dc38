import { keepStore, restoreStore, type LanguageChoice } from '../host/commands'
import { decodeBool, decodeEnum, decodeInteger, encodeBool } from './codec'

// The settings store shared by both windows: the webview's local storage, text values, `twl_` keys.
// Each key has exactly one writing page; comments name it. The host keeps a copy of the whole
// store (every change is sent to it) and gives it back at a page's start when the web engine
// lost or could not read the store.

export const KEYS = {
  themeMode: 'twl_theme_mode', // main panel
  islandOpacity: 'twl_island_opacity', // main panel
  islandTheme: 'twl_island_theme', // main panel
  targetPlayer: 'twl_target_player', // main panel
  musicCtrl: 'twl_music_ctrl', // main panel
  msgNotify: 'twl_msg_notify', // main panel
  hardwareMon: 'twl_hardware_mon', // main panel
  msgMode: 'twl_msg_mode', // main panel
  rotationMode: 'twl_rotation_mode', // main panel
  pinTaskbar: 'twl_pin_taskbar', // main panel
  positionLocked: 'twl_position_locked', // island
  glowBorder: 'twl_glow_border', // island
  trafficStats: 'twl_traffic_stats', // main panel
  language: 'twl_language', // main panel
  // both: counts the saves that changed a setting, so the host tells an older set of settings. The
  // statistics' saves leave it alone: they go on in the last moments before a quit, when the
  // host's copy may miss one, and a store that dropped a setting's write on a full disk would
  // then count as the newer one.
  storeRevision: 'twl_store_revision',
} as const

export type SettingKey = (typeof KEYS)[keyof typeof KEYS]

export const THEME_MODES = ['light', 'dark', 'system'] as const
export type ThemeMode = (typeof THEME_MODES)[number]
export type IslandTheme = 'black' | 'white'
export const PLAYERS = ['netease', 'spotify', 'apple', 'qqmusic', 'kugou', 'echo', 'any'] as const
export type Player = (typeof PLAYERS)[number]

// What this page holds when the engine's store refuses to be read or written, or takes writes
// without keeping them (a store it could not open): the host's copy given back at the start and
// every change since, so the page runs on and the copy stays whole.
const unstored = new Map<string, string>()
let unstoredSaid = false

export function readText(key: SettingKey): string | null {
  const held = unstored.get(key)
  if (held !== undefined) return held
  try {
    return localStorage.getItem(key)
  } catch (e) {
    console.error('读取设置失败:', key, e)
    return null
  }
}

// Set once the host had to give something back: the engine's store may take writes and drop
// them later (one it could not open), so the page holds every value itself for the rest of the run.
let holdAll = false

function putText(key: string, value: string): void {
  let reason: unknown = 'the store did not keep it'
  try {
    localStorage.setItem(key, value)
    if (localStorage.getItem(key) === value) {
      if (holdAll) unstored.set(key, value)
      else unstored.delete(key)
      return
    }
  } catch (e) {
    reason = e
  }
  unstored.set(key, value)
  if (!unstoredSaid) console.error('保存设置失败:', key, reason)
  unstoredSaid = true
}

// A setting written since the last keep: the next keep counts a revision.
let settingChanged = false

export function writeText(key: SettingKey, value: string): void {
  if (key !== KEYS.trafficStats && readText(key) !== value) settingChanged = true
  putText(key, value)
  keepSoon()
}

const PREFIX = 'twl_'

/** Every `twl_` item of the store (and of what it refused), or null when it cannot be read. */
function snapshot(): Record<string, string> | null {
  const items: Record<string, string> = {}
  let readable = true
  try {
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i)
      if (key === null || !key.startsWith(PREFIX)) continue
      const value = localStorage.getItem(key)
      if (value !== null) items[key] = value
    }
  } catch {
    readable = false
  }
  if (!readable && unstored.size === 0) return null
  return { ...items, ...Object.fromEntries(unstored) }
}

let keeping = false
let keepQueued = false
let keepRunning = false
let keepFailed = false

/**
 * At the page's start, before any setting is read: the host decides from its copy what the store
 * lacks (all of it when the engine lost the store, days of traffic a save took away, settings
 * changed while the disk was full) and the page writes it back. From then on every change is kept.
 */
export async function restoreFromHost(): Promise<void> {
  try {
    const items = snapshot()
    const answer: unknown = await restoreStore(items === null ? undefined : JSON.stringify(items))
    if (answer !== null && typeof answer === 'object' && !Array.isArray(answer)) {
      holdAll = Object.keys(answer).length > 0
      for (const [key, value] of Object.entries(answer as Record<string, unknown>)) {
        if (key.startsWith(PREFIX) && typeof value === 'string') putText(key, value)
      }
    }
  } catch (e) {
    console.error('恢复设置失败:', e)
  }
  keeping = true
}

/** The whole store to the host, after the writes of this turn; one call at a time, the latest state. */
function keepSoon(): void {
  if (!keeping || keepQueued) return
  keepQueued = true
  queueMicrotask(() => void keepNow())
}

async function keepNow(): Promise<void> {
  if (keepRunning) return
  keepRunning = true
  try {
    while (keepQueued) {
      keepQueued = false
      if (settingChanged) {
        settingChanged = false
        const revision = Number(readText(KEYS.storeRevision)) || 0
        putText(KEYS.storeRevision, String(Math.floor(revision) + 1))
      }
      const items = snapshot()
      if (items === null) break
      try {
        await keepStore(JSON.stringify(items))
        keepFailed = false
      } catch (e) {
        // Said once per run of failures; the host says it on standard error too.
        if (!keepFailed) console.error('设置副本保存失败:', e)
        keepFailed = true
      }
    }
  } finally {
    keepRunning = false
  }
}

export const readBool = (key: SettingKey) => decodeBool(readText(key))
export const writeBool = (key: SettingKey, value: boolean) => writeText(key, encodeBool(value))
export const hasKey = (key: SettingKey) => readText(key) !== null

export const OPACITY = { min: 0, max: 100, absent: 100 } as const
/** A whole percentage; anything else stored (a fraction, "-1e30", "abc") reads as the default. */
export const readOpacity = () => decodeInteger(readText(KEYS.islandOpacity), OPACITY.min, OPACITY.max, OPACITY.absent)
export const readThemeMode = (): ThemeMode => decodeEnum(readText(KEYS.themeMode), THEME_MODES, 'light')
/** Any value other than "white" draws the black island. */
export const readIslandTheme = (): IslandTheme => (readText(KEYS.islandTheme) === 'white' ? 'white' : 'black')
/** Unchecked on purpose: an unknown player shows as an unknown platform. */
export const readTargetPlayer = (): string => readText(KEYS.targetPlayer) ?? 'netease'
export const LANGUAGE_CHOICES: readonly LanguageChoice[] = ['system', 'zh-CN', 'en']
/** Absent or anything outside the three follows the system. */
export const readLanguageChoice = (): LanguageChoice => decodeEnum(readText(KEYS.language), LANGUAGE_CHOICES, 'system')

export interface DayTraffic {
  up: number
  down: number
}
export type TrafficStats = Record<string, DayTraffic>

const DAY_KEY = /^\d{4}-\d{2}-\d{2}$/
/** A stored byte count: a positive number no larger than 2^53 - 1, else 0. */
const storedBytes = (v: unknown) => (typeof v === 'number' && v > 0 && v <= Number.MAX_SAFE_INTEGER ? v : 0)

/**
 * The stored statistics, checked member by member: a member whose name is not a YYYY-MM-DD date
 * is dropped, a day's count that is not a byte count reads 0; a text that is no JSON object reads
 * as no statistics.
 */
export function readTrafficStats(): TrafficStats {
  const text = readText(KEYS.trafficStats)
  if (text === null) return {}
  let parsed: unknown
  try {
    parsed = JSON.parse(text)
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) throw new Error('not an object')
  } catch (e) {
    console.error('加载统计数据失败', e)
    return {}
  }
  const stats: TrafficStats = {}
  for (const [key, value] of Object.entries(parsed as Record<string, unknown>)) {
    if (!DAY_KEY.test(key)) continue
    const day = value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : {}
    stats[key] = { up: storedBytes(day.up), down: storedBytes(day.down) }
  }
  return stats
}

/** Every day of both, each count the larger: a save never takes a stored day away. */
export function mergeTrafficStats(a: TrafficStats, b: TrafficStats): TrafficStats {
  const merged: TrafficStats = { ...a }
  for (const [key, day] of Object.entries(b)) {
    const into = Object.hasOwn(merged, key) ? merged[key] : { up: 0, down: 0 }
    merged[key] = { up: Math.max(into.up, day.up), down: Math.max(into.down, day.down) }
  }
  return merged
}

/**
 * Merged with what the store holds, so that statistics counted from an empty start (a store the
 * engine could not read then) never replace the stored days.
 */
export const writeTrafficStats = (stats: TrafficStats) =>
  writeText(KEYS.trafficStats, JSON.stringify(mergeTrafficStats(readTrafficStats(), stats)))

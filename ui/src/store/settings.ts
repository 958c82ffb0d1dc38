import type { LanguageChoice } from '../host/commands'
import { decodeBool, decodeEnum, decodeInteger, encodeBool } from './codec'

// The settings store shared by both windows: the webview's local storage, text values, `twl_` keys.
// Each key has exactly one writing page; comments name it.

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
} as const

export type SettingKey = (typeof KEYS)[keyof typeof KEYS]

export const THEME_MODES = ['light', 'dark', 'system'] as const
export type ThemeMode = (typeof THEME_MODES)[number]
export type IslandTheme = 'black' | 'white'
export const PLAYERS = ['netease', 'spotify', 'apple', 'qqmusic', 'kugou', 'echo', 'any'] as const
export type Player = (typeof PLAYERS)[number]

export function readText(key: SettingKey): string | null {
  try {
    return localStorage.getItem(key)
  } catch (e) {
    console.error('读取设置失败:', key, e)
    return null
  }
}

export function writeText(key: SettingKey, value: string): void {
  try {
    localStorage.setItem(key, value)
  } catch (e) {
    console.error('保存设置失败:', key, e)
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

export const writeTrafficStats = (stats: TrafficStats) => writeText(KEYS.trafficStats, JSON.stringify(stats))

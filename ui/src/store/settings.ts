import { decodeBool, decodeEnum, decodeNumber, encodeBool } from './codec'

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
} as const

export type SettingKey = (typeof KEYS)[keyof typeof KEYS]

export const THEME_MODES = ['light', 'dark', 'system'] as const
export type ThemeMode = (typeof THEME_MODES)[number]
export type IslandTheme = 'black' | 'white'
export const PLAYERS = ['netease', 'spotify', 'apple', 'qqmusic', 'kugou', 'echo'] as const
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

export const readOpacity = () => decodeNumber(readText(KEYS.islandOpacity), 100)
export const readThemeMode = (): ThemeMode => decodeEnum(readText(KEYS.themeMode), THEME_MODES, 'light')
/** Any value other than "white" draws the black island. */
export const readIslandTheme = (): IslandTheme => (readText(KEYS.islandTheme) === 'white' ? 'white' : 'black')
/** Unchecked on purpose: an unknown player shows as an unknown platform. */
export const readTargetPlayer = (): string => readText(KEYS.targetPlayer) ?? 'netease'

export interface DayTraffic {
  up: number
  down: number
}
export type TrafficStats = Record<string, DayTraffic>

export function readTrafficStats(): TrafficStats {
  const text = readText(KEYS.trafficStats)
  if (text === null) return {}
  try {
    const parsed: unknown = JSON.parse(text)
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) throw new Error('not an object')
    return parsed as TrafficStats
  } catch (e) {
    console.error('加载统计数据失败', e)
    return {}
  }
}

export const writeTrafficStats = (stats: TrafficStats) => writeText(KEYS.trafficStats, JSON.stringify(stats))

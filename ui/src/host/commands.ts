import { invoke } from './bridge'

// The host's commands as the pages call them (camelCase argument keys).

export type NetworkStats = [received: number, sent: number]
export type HardwareStats = [cpuPercent: number | null, usedMemory: number, totalMemory: number]
/** With "any" chosen the host adds the followed session's own name; its title may then be empty. */
export type TrackInfo =
  | [title: string, artist: string, playing: boolean]
  | [title: string, artist: string, playing: boolean, player: string]
  | null
export interface NotificationInfo {
  app_name: string
  title: string
  body: string
  aumid: string
}
export type MediaAction = 'play_pause' | 'prev' | 'next'

export const getNetworkStats = () => invoke<NetworkStats>('get_network_stats')
export const getNetworkLatency = () => invoke<number>('get_network_latency')
export const getHardwareStats = () => invoke<HardwareStats>('get_hardware_stats')
export const getAudioSpectrum = () => invoke<(number | null)[]>('get_audio_spectrum')
/** The island shows the spectrum bars or stopped: the host sends them ("audio-spectrum") meanwhile. */
/** The island listens to its readings ("island-feed"), asks for others, or stops (`on` false). */
export const setIslandFeed = (args: { on: boolean; music: boolean; notifications: boolean; hardware: boolean }) =>
  invoke<null>('set_island_feed', args)
export const setSpectrumShown = (shown: boolean) => invoke<null>('set_spectrum_shown', { shown })
export const fetchMusicInfo = () => invoke<TrackInfo>('fetch_netease_music_info')
export const getRandomCoverUrl = (songName: string, artistName: string) =>
  invoke<string>('get_random_cover_url', { songName, artistName })
export const controlSystemMedia = (action: MediaAction) => invoke<null>('control_system_media', { action })
export type LanguageCode = 'zh-CN' | 'en'
export type LanguageChoice = 'system' | LanguageCode
export const getSystemLanguage = () => invoke<LanguageCode>('get_system_language')
export const setLanguage = (choice: LanguageChoice) => invoke<null>('set_language', { choice })
/** The page's store as a JSON text (absent: it cannot be read); answers the items to write back. */
export const restoreStore = (store?: string) => invoke<Record<string, string>>('restore_store', { store })
/** The whole store as a JSON text, after every change: the host keeps a copy of its own. */
export const keepStore = (store: string) => invoke<null>('keep_store', { store })
export const setTargetPlayer = (player: string) => invoke<null>('set_target_player', { player })
export const fetchLatestNotification = () => invoke<NotificationInfo | null>('fetch_latest_notification')
/** Whether the system lets the island read other programs' notifications. */
export type NotificationAccess = 'unknown' | 'allowed' | 'refused'
export const getNotificationAccess = () => invoke<NotificationAccess>('get_notification_access')
export const startIslandAnimation = (args: {
  startWidth: number
  startHeight: number
  targetWidth: number
  targetHeight: number
  isPinned: boolean
}) => invoke<null>('start_island_animation', args)
export const forceWindowTopmost = () => invoke<null>('force_window_topmost')
export const isWidgetVisible = () => invoke<boolean>('is_widget_visible')
export const setWindowBounds = (x: number, y: number, width: number, height: number) =>
  invoke<null>('set_window_bounds', { x, y, width, height })

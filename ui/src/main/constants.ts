// The main panel's timings, addresses and the texts it writes to the console.

export const POLL_INTERVAL_MS = 1000
/** The host pushes the totals every 800 ms while the island listens; none for this long and the
 * status card asks for them itself (the island stopped, is loading again, or never started). */
export const FEED_SILENCE_MS = 2000
export const SPARKLINE_POINTS = 15
export const SAVE_EVERY_SAMPLES = 5
export const PROBE_ATTEMPTS = 6
export const PROBE_GAP_MS = 200
/** Both update checks, the silent one too, end within this, the release answer's body included. */
export const UPDATE_TIMEOUT_MS = 10_000
/** A release answer is a few kilobytes; a longer one is not read. */
export const RELEASE_MAX_BYTES = 1024 * 1024
export const CHART_DAYS = 7

export const PRODUCT_URL = 'https://tidewell.app/'
export const STATS_URL = `${PRODUCT_URL}#stats`
export const MAKER_URL = 'https://tidewell.app/about'
export const MAKER_NAME = 'Tidewell Studio'
export const RELEASE_HEADERS = {
  Accept: 'application/vnd.github.v3+json',
  'User-Agent': 'Tidewell-Pro-Updater',
} as const

export const LOG = {
  autostartState: '获取自启动状态失败:',
  appVersion: '获取应用版本号失败:',
  switchPlayer: '切换平台失败',
  updateError: '检查更新时出错:',
  pollFailed: '控制台流量获取失败:',
  musicSwitched: '音乐控制器状态切换为:',
  islandColour: '灵动岛颜色切换为:',
  setLanguage: '切换语言失败:',
} as const

export const DIALOG = {
  defaultTitle: 'Tidewell',
} as const

export const DEFAULT_VERSION = '1.0.0'

// The main panel's behaviour: its composables joined to the host in the calling component's
// scope. Each composable ends its own timers, listeners and charts with that scope, so unmounting
// the panel leaves nothing running.
import { readonly, ref } from 'vue'
import { useI18n } from 'vue-i18n'
import { commands, shell } from '../host'
import { useLanguage } from '../shared/i18n'
import { useEventListener, useHostEvent } from '../shared/listeners'
import { useInScope } from '../shared/scope'
import { EVENTS, HOST_EVENTS, sendPageEvent } from '../store/events'
import {
  KEYS,
  readBool,
  readIslandTheme,
  readLanguageChoice,
  readOpacity,
  readTargetPlayer,
  readTrafficStats,
  writeText,
  writeTrafficStats,
} from '../store/settings'
import { useAutostart } from './autostart'
import { DEFAULT_VERSION, LOG, UPDATE_TIMEOUT_MS } from './constants'
import { createIslandRules } from './islandRules'
import { createLanguageSetting } from './languageSetting'
import { useDialog } from './useDialog'
import { useIslandSwitch } from './useIslandSwitch'
import { useTheme } from './useTheme'
import { useTraffic } from './useTraffic'
import { useUpdateCheck } from './useUpdateCheck'

export function usePanel() {
  const inScope = useInScope()
  const { t } = useI18n()
  const language = createLanguageSetting(readLanguageChoice(), {
    switchTo: useLanguage().switchTo,
    write: writeText,
    send: sendPageEvent,
    setLanguage: commands.setLanguage,
    error: (...a) => console.error(...a),
  })
  const rules = createIslandRules(
    {
      targetPlayer: readTargetPlayer(),
      islandTheme: readIslandTheme(),
      opacity: readOpacity(),
      musicCtrl: readBool(KEYS.musicCtrl),
      msgNotify: readBool(KEYS.msgNotify),
      hardwareMon: readBool(KEYS.hardwareMon),
      msgMode: readBool(KEYS.msgMode),
      rotationMode: readBool(KEYS.rotationMode),
      pinTaskbar: readBool(KEYS.pinTaskbar),
    },
    {
      write: writeText,
      send: sendPageEvent,
      setTargetPlayer: commands.setTargetPlayer,
      log: (...a) => console.log(...a),
      error: (...a) => console.error(...a),
    },
  )
  const dialog = useDialog()
  const now = () => new Date()
  const traffic = useTraffic({
    getNetworkStats: commands.getNetworkStats,
    // The island's feed reaches every page: its totals keep the statistics, the island's or not.
    listenForTotals: (take) =>
      void useHostEvent<unknown>(HOST_EVENTS.islandFeed, (feed) => {
        if (feed !== null && typeof feed === 'object') take((feed as { net?: unknown }).net)
      }),
    load: readTrafficStats,
    save: writeTrafficStats,
    now,
    hidden: () => document.hidden,
  })
  const theme = useTheme()
  const autostart = useAutostart(
    { isEnabled: shell.autostartIsEnabled, enable: shell.autostartEnable, disable: shell.autostartDisable },
    dialog.show,
    t,
  )
  const island = useIslandSwitch()
  const updates = useUpdateCheck(
    {
      releaseUrl: () => shell.releaseUrl(),
      version: () => shell.appVersion(),
      fetch: (...a) => window.fetch(...a),
      timeoutMs: UPDATE_TIMEOUT_MS,
    },
    dialog,
    (url) => void openUrl(url),
    t,
  )
  const version = ref(DEFAULT_VERSION)
  const islandSettingsOpen = ref(false)
  const cardMode = ref<'settings' | 'stats'>('settings')

  function toggleCard() {
    cardMode.value = cardMode.value === 'settings' ? 'stats' : 'settings'
    traffic.save()
  }

  async function openUrl(url: string) {
    try {
      await shell.openUrl(url)
    } catch (e) {
      console.error('打开链接失败:', e)
    }
  }

  async function bringToFront() {
    if (!islandSettingsOpen.value) islandSettingsOpen.value = true
    for (const step of [shell.showWindow, shell.restoreWindow, shell.setFocus]) {
      try {
        await step()
      } catch (e) {
        console.error('显示窗口失败:', e)
      }
    }
  }

  async function loadVersion() {
    try {
      const v = await shell.appVersion()
      if (typeof v === 'string' && v !== '') version.value = v
    } catch (e) {
      console.error(LOG.appVersion, e)
    }
  }

  function startWatching() {
    void updates.silent()
    useEventListener(window, 'contextmenu', (e) => e.preventDefault())
    theme.start()
    traffic.start()
    return true
  }

  // Each step after an await runs in the panel's scope, and not at all once the panel is gone.
  async function start() {
    // In the turn the page starts: the island's "打开设置" may be what started this page (after a
    // start at logon), and its event then waits for the page's first listeners.
    useHostEvent(EVENTS.openSettingsPanel, () => void bringToFront())
    // The host learns what the store says; the island reads the store itself, so a refused
    // player is nothing to report.
    await Promise.all([commands.setTargetPlayer(rules.s.targetPlayer).catch(() => {}), language.tellHost()])
    if (!inScope(startWatching)) return
    await inScope(autostart.load)
    await inScope(loadVersion)
    await inScope(() => island.start())
  }

  return {
    rules,
    language,
    dialog,
    traffic,
    theme,
    autostart,
    island,
    updates,
    now,
    version: readonly(version),
    islandSettingsOpen,
    cardMode: readonly(cardMode),
    toggleCard,
    openUrl,
    /** Call from the component's mount: what it starts ends with the component's scope. */
    start,
  }
}

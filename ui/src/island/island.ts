import { watch } from 'vue'
import { commands, listen, type Unlisten } from '../host'
import { boolMember, EVENTS, HOST_EVENTS } from '../store/events'
import { hasKey, KEYS, writeBool } from '../store/settings'
import { dockTaskbar, dockTopCentre } from './docking'
import { batteryToast, MessageQueue, type ToastType } from './messageQueue'
import { createPolls } from './polls'
import { createIslandState, islandViews } from './state'
import { TimerSet } from '../shared/timers'
import { useExpansion } from './useExpansion'
import { useGestures } from './useGestures'
import { useIslandMenu } from './useIslandMenu'
import { useMarquee } from './useMarquee'
import { useNotificationDisplay } from './useNotificationDisplay'
import { useResizeRequests } from './useResizeRequests'
import { useRotation } from './useRotation'
import { useSpectrumReads } from './useSpectrumReads'
import { useWindowVisibility } from './useWindowVisibility'
import { SIZES } from './views'

/** Topmost upkeep, the speed poll and, when asked for, the hardware poll. */
export const MAIN_TICK_MS = 800
export const MUSIC_POLL_MS = 2000
export const NOTIFICATION_POLL_MS = 2500
export const LATENCY_POLL_MS = 5500

/** The island page's behaviour: its composables joined to the host's events and the timers. */
export function createIsland() {
  const s = createIslandState()
  const v = islandViews(s)
  const timers = new TimerSet()
  const unlisteners: Unlisten[] = []

  const { requestSize } = useResizeRequests(s, timers)

  const visibility = useWindowVisibility(s, timers)
  const { hide } = visibility

  // ---- system messages and notifications --------------------------------------------------
  const queue = new MessageQueue({
    canStart: () => !s.notificationShowing,
    show(entry) {
      s.toast = { text: entry.text, type: entry.type }
      s.toastShowing = true
      void requestSize(SIZES.wide)
    },
    hide() {
      s.toastShowing = false
      if (!s.notificationShowing && !s.expanded && !s.expanding) void requestSize(v.baseSize())
    },
  })
  const say = (text: string, type: ToastType = 'app') => queue.push(text, type)

  const notifications = useNotificationDisplay(s, v, timers, {
    requestSize,
    show: () => void visibility.show(),
    hide,
    next: () => queue.tryStart(),
  })
  const polls = createPolls({ s, v, queue, ...notifications })
  const spectrum = useSpectrumReads(s, v, timers, () => void polls.spectrumPoll())

  // ---- views and sizes ---------------------------------------------------------------------
  // Registered before the base-size watcher below: both are synchronous, and a collapse must
  // ask for its size first.
  const expansion = useExpansion(s, v, requestSize, timers)
  watch(
    v.modeView,
    () => {
      if (s.notificationShowing || s.toastShowing || s.expanded || s.expanding) return
      void requestSize(v.baseSize())
    },
    { flush: 'sync' },
  )
  const marquee = useMarquee(s, v, timers)
  const rotation = useRotation(s, v, timers)

  // ---- placement ---------------------------------------------------------------------------
  const currentSize = () => s.currentSize
  const dockTop = () => dockTopCentre((ms) => timers.wait(ms), currentSize)
  const dockBottom = () => dockTaskbar((ms) => timers.wait(ms), currentSize)

  const gestures = useGestures(s, expansion)
  const menu = useIslandMenu(s, { say, dockTop, hide })

  // ---- page and host events ----------------------------------------------------------------
  function on<T>(event: string, handler: (payload: T) => void) {
    unlisteners.push(listen<T>(event, handler))
  }

  function onMusicCtl(payload: unknown) {
    const enabled = boolMember(payload, 'enabled')
    if (enabled === undefined) return
    s.musicMode = enabled
    if (!enabled) return
    if (!hasKey(KEYS.glowBorder)) {
      s.glow = true
      writeBool(KEYS.glowBorder, true)
    }
    s.musicGeneration++
  }

  function listenEarly() {
    on(EVENTS.musicCtl, onMusicCtl)
    on<string>(HOST_EVENTS.systemEvent, (text) => {
      if (typeof text === 'string') say(text, 'sys')
    })
    on(HOST_EVENTS.batteryEvent, (payload) => {
      const toast = batteryToast(payload)
      if (toast) say(toast.text, toast.type)
    })
    on<{ opacity?: unknown }>(EVENTS.islandOpacity, (p) => {
      const n = Number(p?.opacity)
      if (p && Number.isFinite(n)) s.opacity = n
    })
    on<{ theme?: unknown }>(EVENTS.islandTheme, (p) => {
      if (typeof p?.theme === 'string') s.theme = p.theme
    })
    on(EVENTS.pinTaskbar, (p) => {
      const enabled = boolMember(p, 'enabled')
      if (enabled === undefined) return
      s.pinned = enabled
      void (enabled ? dockBottom() : dockTop())
    })
    on(EVENTS.msgMode, visibility.onMsgMode)
    on(EVENTS.rotationMode, (p) => {
      const enabled = boolMember(p, 'enabled')
      if (enabled !== undefined) rotation.setRotation(enabled)
    })
  }

  // ---- timers ------------------------------------------------------------------------------
  function mainTick() {
    if (s.pinned && s.visible && !s.menuOpen) commands.forceWindowTopmost().catch(() => {})
    void polls.speedPoll()
    if (s.hardwareMode || s.rotationOn) void polls.hardwarePoll()
  }

  function startTimers() {
    void polls.speedPoll()
    void polls.latencyPoll()
    rotation.startAlternation()
    timers.every(MAIN_TICK_MS, mainTick)
    timers.every(MUSIC_POLL_MS, () => {
      if (s.musicMode || s.rotationOn) void polls.musicPoll()
    })
    timers.every(NOTIFICATION_POLL_MS, () => void polls.notificationPoll())
    timers.every(LATENCY_POLL_MS, () => void polls.latencyPoll())
  }

  // ---- start-up and teardown ---------------------------------------------------------------
  const onBlur = () => expansion.collapse()
  const onDocumentContextMenu = (e: Event) => e.preventDefault()

  async function start() {
    window.addEventListener('blur', onBlur)
    document.addEventListener('contextmenu', onDocumentContextMenu)
    listenEarly()
    if (s.rotationOn) rotation.setRotation(true)
    s.currentSize = { ...v.baseSize() }
    await (s.pinned ? dockBottom() : dockTop())
    if (!s.silent) await visibility.show()
    on(EVENTS.hardwareMon, (p) => {
      const enabled = boolMember(p, 'enabled')
      if (enabled !== undefined) s.hardwareMode = enabled
    })
    startTimers()
    on(EVENTS.islandVisibility, (p) => void visibility.onVisibility(p))
    on<unknown>(HOST_EVENTS.islandResize, (p) => {
      if (Array.isArray(p) && typeof p[0] === 'number' && typeof p[1] === 'number') {
        s.currentSize = { width: p[0], height: p[1] }
      }
    })
    spectrum.start()
    marquee.start()
  }

  function stop() {
    window.removeEventListener('blur', onBlur)
    document.removeEventListener('contextmenu', onDocumentContextMenu)
    unlisteners.splice(0).forEach((u) => u())
    spectrum.stop()
    timers.clear()
    queue.dispose()
    visibility.cancel()
  }

  return {
    s,
    v,
    start,
    stop,
    ...gestures,
    onContextMenu: menu.onContextMenu,
    playPause: () => void polls.playPause(),
    prev: () => polls.skip('prev'),
    next: () => polls.skip('next'),
    setMarqueeElements: marquee.setElements,
  }
}

export type Island = ReturnType<typeof createIsland>

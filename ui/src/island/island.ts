import { computed, effectScope, reactive, toRef, toRefs, watch } from 'vue'
import { commands } from '../host'
import { useEventListener, useHostEvent } from '../shared/listeners'
import { type InScope, useInScope } from '../shared/scope'
import { useTimers } from '../shared/timers'
import { EVENTS, HOST_EVENTS } from '../store/events'
import { KEYS, readBool, readTargetPlayer } from '../store/settings'
import { batteryToast } from './messageQueue'
import type { Translate } from './phrase'
import { musicTexts } from './players'
import { createPolls } from './polls'
import { capsuleBusy, islandViews } from './state'
import { useDocking } from './useDocking'
import { useExpansion } from './useExpansion'
import { type Feed, useIslandFeed } from './useIslandFeed'
import { useGestures } from './useGestures'
import { useIslandMenu } from './useIslandMenu'
import { useIslandSettings } from './useIslandSettings'
import { useMarquee } from './useMarquee'
import { useNotificationDisplay } from './useNotificationDisplay'
import { useResizeRequests } from './useResizeRequests'
import { useRotation } from './useRotation'
import { useSpectrum } from './useSpectrum'
import { useToasts } from './useToasts'
import { useViewResize } from './useViewResize'
import { useWindowVisibility } from './useWindowVisibility'

/** Topmost upkeep while pinned (the host sends the readings on its own timetable). */
export const MAIN_TICK_MS = 800

/**
 * The island page's behaviour: its composables joined to the host's events and the timers, all in
 * one effect scope. Each composable ends its own timers, watchers and listeners with that scope,
 * so stop() leaves nothing running. `t` puts its texts into words in the page's current language.
 */
export function createIsland(t: Translate) {
  const scope = effectScope()
  const island = scope.run(() => setUpIsland(useInScope(), t))!
  return { ...island, stop: () => scope.stop() }
}

function setUpIsland(inScope: InScope, t: Translate) {
  const timers = useTimers()
  const settings = useIslandSettings()
  const rotation = useRotation(() => v.activeView.value, timers)
  // The views are derived from their owners' states. The getters reach owners made further down:
  // nothing reads them before the last owner exists (the watchers are registered after it).
  const shown = reactive({
    ...toRefs(settings.state),
    ...toRefs(rotation.state),
    notificationShowing: toRef(() => notifications.state.showing),
    toastShowing: toRef(() => toasts.state.showing),
    expanded: toRef(() => expansion.state.expanded),
    expanding: toRef(() => expansion.state.expanding),
  })
  const v = islandViews(shown)
  const busy = computed(() => capsuleBusy(shown))
  const musicShown = () => v.activeView.value === 'music'
  const baseSize = () => v.baseSize()
  const pinned = () => settings.state.pinned

  const resize = useResizeRequests(pinned, timers)
  const { requestSize } = resize
  const visibility = useWindowVisibility(() => notifications.state.showing, timers)
  const { hide } = visibility

  // ---- system messages, notifications and the music view's expansion ----------------------
  const toasts = useToasts(
    {
      notificationShowing: () => notifications.state.showing,
      expansionOpen: () => expansion.state.expanded || expansion.state.expanding,
      baseSize,
    },
    requestSize,
  )
  const { say } = toasts
  const notifications = useNotificationDisplay({ capsule: visibility.state, pinned, baseSize }, timers, {
    requestSize,
    show: () => void visibility.show(),
    hide,
    next: toasts.next,
  })
  const expansion = useExpansion(
    { musicShown, notificationShowing: () => notifications.state.showing, pinned, baseSize },
    requestSize,
    timers,
  )
  const expansionOpen = () => expansion.state.expanded || expansion.state.expanding
  useViewResize(
    { musicShown, modeView: () => v.modeView.value, busy: () => busy.value, baseSize },
    { collapse: () => void expansion.collapse(), requestSize },
  )

  // ---- readings ----------------------------------------------------------------------------
  const polls = createPolls({ say, notify: notifications.notify })
  const spectrum = useSpectrum(() => polls.music.playing && v.musicActive.value)
  const feed = useIslandFeed(
    () => ({
      music: settings.state.musicMode || rotation.state.rotationOn,
      notifications: readBool(KEYS.msgNotify),
      hardware: settings.state.hardwareMode || rotation.state.rotationOn,
    }),
    onFeed,
  )
  // The totals first: a latency failure in the same event weighs the speed they give.
  function onFeed(f: Feed) {
    if ('net' in f) polls.onTotals(f.net)
    if ('hardware' in f) polls.onHardware(f.hardware)
    if ('latency' in f) polls.onLatency(f.latency)
    if ('music' in f) void polls.onMusic(f.music)
    if ('notification' in f) polls.onNotification(f.notification)
  }
  // Follows the language too: a new line in another language is measured again.
  const musicWords = computed(() => musicTexts(polls.music, t))
  const marquee = useMarquee(
    { lineText: () => musicWords.value.lineText, musicShown, expanded: () => expansion.state.expanded },
    timers,
  )

  // ---- placement and the pointer -----------------------------------------------------------
  const docking = useDocking(
    {
      pinned,
      size: () => resize.currentSize.value,
      shown: () => visibility.state.visible,
      placeAlone: resize.placeAlone,
    },
    timers,
  )
  const gestures = useGestures(
    { settings: settings.state, busy: () => busy.value, expansionOpen, dragLock: () => resize.dragLock.value },
    expansion,
    docking.undock,
  )
  const menu = useIslandMenu(
    { settings: settings.state, busy: () => busy.value },
    { say, dockTop: docking.dockTop, hide, toggleGlow: settings.toggleGlow, toggleLock: settings.toggleLock },
    t,
  )

  // ---- page and host events ----------------------------------------------------------------
  const on = useHostEvent

  function listenEarly() {
    on(EVENTS.musicCtl, settings.onMusicCtl)
    on<string>(HOST_EVENTS.systemEvent, (text) => {
      if (typeof text === 'string') say(text, 'sys')
    })
    on(HOST_EVENTS.batteryEvent, (payload) => {
      const toast = batteryToast(payload)
      if (toast) say(toast.text, toast.type)
    })
    on(EVENTS.islandOpacity, settings.onOpacity)
    on(EVENTS.islandTheme, settings.onTheme)
    on(EVENTS.pinTaskbar, (p) => {
      if (settings.onPinTaskbar(p)) void docking.dock()
    })
    on(HOST_EVENTS.monitorsChanged, docking.onMonitorsChanged)
    on(EVENTS.msgMode, visibility.onMsgMode)
    on(EVENTS.rotationMode, rotation.onRotationMode)
  }

  // ---- timers ------------------------------------------------------------------------------
  function mainTick() {
    if (pinned() && visibility.state.visible && !menu.open.value) commands.forceWindowTopmost().catch(() => {})
  }

  function startTimers() {
    feed.start()
    rotation.startAlternation()
    // No wake at all while the island is not pinned.
    let stopUpkeep = () => {}
    watch(
      pinned,
      (on) => {
        stopUpkeep()
        stopUpkeep = on ? timers.every(MAIN_TICK_MS, mainTick) : () => {}
      },
      { immediate: true },
    )
  }

  // ---- start-up and teardown ---------------------------------------------------------------
  async function start() {
    useEventListener(window, 'blur', () => expansion.collapse())
    useEventListener(document, 'contextmenu', (e) => e.preventDefault())
    useEventListener(document, 'mousemove', gestures.onMove)
    useEventListener(document, 'mouseup', gestures.onRelease)
    useEventListener(document, 'keydown', (e) => {
      // Escape folds the expanded music view, as moving the pointer away does.
      if (e.key === 'Escape') expansion.collapse()
      else void menu.onKey(e)
    })
    listenEarly()
    if (rotation.state.rotationOn) rotation.setRotation(true)
    resize.assumeSize(baseSize())
    await docking.dock()
    if (!visibility.state.silent) await visibility.show()
    // The island may have been dropped while it docked: then nothing more starts.
    await inScope(tellStoredPlayer)
    inScope(startAfterDocking)
  }

  // The host follows the stored player from the first music poll on, also while the panel's page
  // (which tells it too) still waits after a start at logon. A refusal leaves the host's own.
  const tellStoredPlayer = () => commands.setTargetPlayer(readTargetPlayer()).catch(() => {})

  function startAfterDocking() {
    on(EVENTS.hardwareMon, settings.onHardwareMon)
    startTimers()
    on(EVENTS.islandVisibility, (p) => void visibility.onVisibility(p))
    on(HOST_EVENTS.islandResize, resize.onResized)
    spectrum.start()
    marquee.start()
  }

  return {
    /** The settings' state and their page-event handlers. */
    settings,
    v,
    expansion: expansion.state,
    notification: notifications.state,
    toast: toasts.state,
    /** Call within the caller's setup or mount: the listeners it adds first join the island's scope. */
    start: () => inScope(start) ?? Promise.resolve(),
    ...gestures,
    onContextMenu: menu.onContextMenu,
    /** Enter or Space on the collapsed music view: what a click does, for the keyboard. */
    expandByKey: () => {
      if (!expansionOpen()) expansion.expand()
    },
    playPause: () => void polls.playPause(),
    prev: () => polls.skip('prev'),
    next: () => polls.skip('next'),
    marquee: marquee.marquee,
    setMarqueeElements: marquee.setElements,
    capsule: visibility.state,
    cycle: rotation.state,
    readings: polls.readings,
    music: polls.music,
    spectrumBars: spectrum.bars,
    /** The music view's texts in the current language. */
    musicWords,
  }
}

export type Island = ReturnType<typeof createIsland>

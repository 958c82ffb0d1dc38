import { computed, effectScope, reactive, readonly, toRef, toRefs, watch } from 'vue'
import { commands } from '../host'
import { useEventListener, useHostEvent } from '../shared/listeners'
import { type InScope, useInScope } from '../shared/scope'
import { useTimers } from '../shared/timers'
import { boolMember, EVENTS, HOST_EVENTS } from '../store/events'
import { KEYS, readBool, readTargetPlayer } from '../store/settings'
import { dockTaskbar, dockTopCentre } from './docking'
import { batteryToast } from './messageQueue'
import type { Translate } from './phrase'
import { musicTexts } from './players'
import { createPolls } from './polls'
import { capsuleBusy, islandViews } from './state'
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
  const settings = useIslandSettings()
  const s = reactive({
    ...toRefs(settings.state),
    notificationShowing: toRef(() => notifications.state.showing),
    notification: toRef(() => notifications.state.fields),
    toastShowing: toRef(() => toasts.state.showing),
    expanded: toRef(() => expansion.state.expanded),
    expanding: toRef(() => expansion.state.expanding),
    toast: toRef(() => toasts.state.message),
  })
  const timers = useTimers()
  const rotation = useRotation(() => v.activeView.value, timers)
  const v = islandViews(reactive({ ...toRefs(s), ...toRefs(rotation.state) }))

  const resize = useResizeRequests(() => settings.state.pinned, timers)
  const { requestSize } = resize

  const visibility = useWindowVisibility(s, timers)
  const { hide } = visibility

  // ---- system messages and notifications --------------------------------------------------
  const toasts = useToasts(
    {
      notificationShowing: () => notifications.state.showing,
      expansionOpen: () => s.expanded || s.expanding,
      baseSize: () => v.baseSize(),
    },
    requestSize,
  )
  const { say, next: nextToast } = toasts

  const notifications = useNotificationDisplay(
    { capsule: visibility.state, pinned: () => settings.state.pinned, baseSize: () => v.baseSize() },
    timers,
    { requestSize, show: () => void visibility.show(), hide, next: nextToast },
  )
  const polls = createPolls({ say, notify: notifications.notify })
  const spectrum = useSpectrum(() => polls.music.playing && v.musicActive.value)
  const feed = useIslandFeed(
    () => ({
      music: s.musicMode || rotation.state.rotationOn,
      notifications: readBool(KEYS.msgNotify),
      hardware: s.hardwareMode || rotation.state.rotationOn,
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

  // ---- views and sizes ---------------------------------------------------------------------
  const musicShown = () => v.activeView.value === 'music'
  const expansion = useExpansion(
    {
      musicShown,
      notificationShowing: () => notifications.state.showing,
      pinned: () => settings.state.pinned,
      baseSize: () => v.baseSize(),
    },
    requestSize,
    timers,
  )
  const busy = computed(() => capsuleBusy(s))
  useViewResize(
    { musicShown, modeView: () => v.modeView.value, busy: () => busy.value, baseSize: () => v.baseSize() },
    { collapse: () => void expansion.collapse(), requestSize },
  )
  // Follows the language too: a new line in another language is measured again.
  const musicWords = computed(() => musicTexts(polls.music, t))
  const marqueeInputs = reactive({ lineText: computed(() => musicWords.value.lineText), expanded: toRef(s, 'expanded') })
  const marquee = useMarquee(marqueeInputs, v, timers)

  // ---- placement ---------------------------------------------------------------------------
  const currentSize = () => resize.currentSize.value
  // Docked until the user drags it away; a docked island docks again when the monitors change.
  let docked = true
  // A hidden island (turned off, or silent at start) is placed but stays unmapped.
  const shown = () => visibility.state.visible
  const dockTop = () => ((docked = true), dockTopCentre((ms) => timers.wait(ms), currentSize, shown))
  const dockBottom = () => ((docked = true), dockTaskbar((ms) => timers.wait(ms), currentSize, shown))

  const gestures = useGestures(
    {
      settings: settings.state,
      busy: () => busy.value,
      expansionOpen: () => s.expanded || s.expanding,
      dragLock: () => resize.dragLock.value,
    },
    expansion,
    () => (docked = false),
  )
  const menu = useIslandMenu(
    { settings: settings.state, busy: () => busy.value },
    { say, dockTop, hide, toggleGlow: settings.toggleGlow, toggleLock: settings.toggleLock },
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
      if (settings.onPinTaskbar(p)) void (settings.state.pinned ? dockBottom() : dockTop())
    })
    // The host already keeps a dragged island wholly on a monitor.
    on(HOST_EVENTS.monitorsChanged, () => {
      if (docked) void (s.pinned ? dockBottom() : dockTop())
    })
    on(EVENTS.msgMode, visibility.onMsgMode)
    on(EVENTS.rotationMode, (p) => {
      const enabled = boolMember(p, 'enabled')
      if (enabled !== undefined) rotation.setRotation(enabled)
    })
  }

  // ---- timers ------------------------------------------------------------------------------
  function mainTick() {
    if (s.pinned && visibility.state.visible && !menu.open.value) commands.forceWindowTopmost().catch(() => {})
  }

  function startTimers() {
    feed.start()
    rotation.startAlternation()
    // No wake at all while the island is not pinned.
    let stopUpkeep = () => {}
    watch(
      () => s.pinned,
      (pinned) => {
        stopUpkeep()
        stopUpkeep = pinned ? timers.every(MAIN_TICK_MS, mainTick) : () => {}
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
    resize.assumeSize(v.baseSize())
    await (s.pinned ? dockBottom() : dockTop())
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
    s,
    settings,
    v,
    /** Call within the caller's setup or mount: the listeners it adds first join the island's scope. */
    start: () => inScope(start) ?? Promise.resolve(),
    ...gestures,
    onContextMenu: menu.onContextMenu,
    /** Enter or Space on the collapsed music view: what a click does, for the keyboard. */
    expandByKey: () => {
      if (!s.expanding && !s.expanded) expansion.expand()
    },
    playPause: () => void polls.playPause(),
    prev: () => polls.skip('prev'),
    next: () => polls.skip('next'),
    marquee: readonly(marquee.marquee),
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

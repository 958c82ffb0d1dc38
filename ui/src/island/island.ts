import { watch } from 'vue'
import { commands, listen, shell, type Unlisten } from '../host'
import { boolMember, EVENTS, HOST_EVENTS, sendPageEvent } from '../store/events'
import { hasKey, KEYS, writeBool } from '../store/settings'
import { dockTaskbar, dockTopCentre } from './docking'
import { movedBeyondThreshold, type Point } from './gesture'
import { batteryToast, MessageQueue, type ToastType } from './messageQueue'
import { marqueePlan } from './marquee'
import { createPolls } from './polls'
import { createIslandState, islandViews } from './state'
import { TimerSet } from './timers'
import { createVisibility } from './visibility'
import { SIZES, type LogicalSize } from './views'

const MENU = {
  openSettings: 'open_settings',
  toggleGlow: 'toggle_glow_border',
  resetPosition: 'reset_position',
  toggleLock: 'toggle_lock',
  close: 'close',
} as const

/** The island page's whole behaviour: state, timers, host events, placement and gestures. */
export function createIsland() {
  const s = createIslandState()
  const v = islandViews(s)
  const timers = new TimerSet()
  const unlisteners: Unlisten[] = []

  // ---- resize requests -------------------------------------------------------------------
  let cancelDragLockTimer = () => {}
  async function requestSize(target: LogicalSize) {
    s.dragLock = true
    cancelDragLockTimer()
    cancelDragLockTimer = timers.after(500, () => (s.dragLock = false))
    try {
      const inner = await shell.innerSize()
      const ratio = window.devicePixelRatio || 1
      await commands.startIslandAnimation({
        startWidth: inner.width / ratio,
        startHeight: inner.height / ratio,
        targetWidth: target.width,
        targetHeight: target.height,
        isPinned: s.pinned,
      })
    } catch (e) {
      console.error('调用原生动画失败:', e)
      cancelDragLockTimer()
      s.dragLock = false
    }
  }

  /** The size the island rests at when nothing is expanding: the notification size or the base size. */
  const restingSize = (): LogicalSize =>
    s.notificationShowing && !s.pinned ? SIZES.notification : v.baseSize()

  // ---- visibility ------------------------------------------------------------------------
  const visibility = createVisibility(s, () => {
    shell.hideWindow().catch((e) => console.error('隐藏窗口失败:', e))
    void sendPageEvent(EVENTS.islandStatusSync, { visible: false })
  })

  async function showWindowAndFlag() {
    try {
      await shell.showWindow()
    } catch (e) {
      console.error('显示窗口失败:', e)
    }
    visibility.set(true)
  }

  // ---- system message queue --------------------------------------------------------------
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

  // ---- notifications ---------------------------------------------------------------------
  let cancelNotificationTimer = () => {}
  const polls = createPolls({
    s,
    v,
    queue,
    onNotificationStart() {
      s.notificationShowing = true
      if (s.silent && !s.visible) void showWindowAndFlag()
      if (!s.pinned) void requestSize(SIZES.notification)
    },
    restartNotificationTimer() {
      cancelNotificationTimer()
      cancelNotificationTimer = timers.after(5000, () => {
        s.notificationShowing = false
        void requestSize(v.baseSize())
        if (s.silent) {
          timers.after(600, () => {
            if (!s.notificationShowing) visibility.set(false)
          })
        }
        queue.tryStart()
      })
    },
  })

  // ---- expanding and collapsing the music view -------------------------------------------
  let expansionLock = false
  let collapsePending = false
  let cancelExpandStep = () => {}

  function expand() {
    s.expanding = true
    collapsePending = false
    expansionLock = true
    void requestSize(SIZES.expanding)
    cancelExpandStep = timers.after(120, () => {
      s.expanded = true
      s.expanding = false
      // If the view was covered meanwhile, its collapse is pending: do not grow under the cover.
      void requestSize(v.activeView.value === 'music' ? SIZES.expanded : restingSize())
      timers.after(400, () => {
        expansionLock = false
        if (collapsePending) {
          collapsePending = false
          collapse()
        }
      })
    })
  }

  /** Returns whether the collapse request was taken (done or left pending). */
  function collapse(): boolean {
    if (!s.expanding && !s.expanded) return false
    if (expansionLock) {
      collapsePending = true
      return true
    }
    s.expanded = false
    s.expanding = false
    collapsePending = false
    cancelExpandStep()
    void requestSize(restingSize())
    return true
  }

  // Synchronous watchers: a collapse must request its size before a notification asks for its own.
  watch(
    () => v.activeView.value === 'music',
    (shown, wasShown) => {
      if (wasShown && !shown) collapse()
    },
    { flush: 'sync' },
  )
  watch(
    v.modeView,
    () => {
      if (s.notificationShowing || s.toastShowing || s.expanded || s.expanding) return
      void requestSize(v.baseSize())
    },
    { flush: 'sync' },
  )
  watch(
    [() => s.lineText, () => v.activeView.value === 'music', () => s.expanded],
    () => scheduleMarquee(100),
  )

  // ---- marquee ---------------------------------------------------------------------------
  let marqueeElements: (() => { box: HTMLElement; line: HTMLElement } | null) | null = null
  function measureMarquee() {
    const els = marqueeElements?.()
    if (!els || v.activeView.value !== 'music' || s.expanded) {
      s.marquee = null
      return
    }
    s.marquee = marqueePlan(els.line.scrollWidth, els.box.clientWidth)
  }
  function scheduleMarquee(ms: number) {
    timers.after(ms, measureMarquee)
  }

  // ---- rotation and alternation ----------------------------------------------------------
  let stopRotation = () => {}
  function setRotation(on: boolean) {
    s.rotationOn = on
    stopRotation()
    if (on) {
      stopRotation = timers.every(5000, () => (s.rotationIndex = (s.rotationIndex + 1) % 3))
    } else {
      stopRotation = () => {}
      s.rotationIndex = 0
    }
  }

  function alternate() {
    if (v.activeView.value === 'speed') s.showUpload = !s.showUpload
    if (v.activeView.value === 'hardware') s.showCpu = !s.showCpu
  }

  // ---- placement -------------------------------------------------------------------------
  const currentSize = () => s.currentSize
  const dockTop = () => dockTopCentre((ms) => timers.wait(ms), currentSize)
  const dockBottom = () => dockTaskbar((ms) => timers.wait(ms), currentSize)

  // ---- page and host events --------------------------------------------------------------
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

  function onMsgMode(payload: unknown) {
    const enabled = boolMember(payload, 'enabled')
    if (enabled === undefined) return
    s.silent = enabled
    if (enabled) {
      if (!s.notificationShowing) visibility.set(false)
    } else {
      void showWindowAndFlag()
      void sendPageEvent(EVENTS.islandStatusSync, { visible: true })
    }
  }

  async function onVisibility(payload: unknown) {
    const show = boolMember(payload, 'show')
    if (show === undefined) return
    if (!show) return visibility.set(false)
    try {
      await shell.showWindow()
      await shell.setAlwaysOnTop(true)
    } catch (e) {
      console.error('显示窗口失败:', e)
    }
    timers.after(40, () => visibility.set(true))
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
    on(EVENTS.msgMode, onMsgMode)
    on(EVENTS.rotationMode, (p) => {
      const enabled = boolMember(p, 'enabled')
      if (enabled !== undefined) setRotation(enabled)
    })
  }

  // ---- timers ----------------------------------------------------------------------------
  function mainTick() {
    if (s.pinned && s.visible && !s.menuOpen) commands.forceWindowTopmost().catch(() => {})
    void polls.speedPoll()
    if (s.hardwareMode || s.rotationOn) void polls.hardwarePoll()
  }

  function startTimers() {
    void polls.speedPoll()
    void polls.latencyPoll()
    timers.every(5000, alternate)
    timers.every(800, mainTick)
    timers.every(2000, () => {
      if (s.musicMode || s.rotationOn) void polls.musicPoll()
    })
    timers.every(2500, () => void polls.notificationPoll())
    timers.every(5500, () => void polls.latencyPoll())
  }

  // ---- spectrum -------------------------------------------------------------------------
  // Read every 50 ms only while music plays in the music view: an idle island wakes no one.
  let stopSpectrumWatch = () => {}
  let stopSpectrumReads = () => {}
  function followSpectrum() {
    stopSpectrumWatch = watch(
      () => s.playing && v.musicActive.value,
      (reading) => {
        stopSpectrumReads()
        stopSpectrumReads = reading ? timers.every(50, () => void polls.spectrumPoll()) : () => {}
        if (!reading) void polls.spectrumPoll() // the bars go back to rest
      },
      { immediate: true },
    )
  }

  // ---- start-up and teardown -------------------------------------------------------------
  const onBlur = () => collapse()
  const onDocumentContextMenu = (e: Event) => e.preventDefault()

  async function start() {
    window.addEventListener('blur', onBlur)
    document.addEventListener('contextmenu', onDocumentContextMenu)
    listenEarly()
    if (s.rotationOn) setRotation(true)
    s.currentSize = { ...v.baseSize() }
    await (s.pinned ? dockBottom() : dockTop())
    if (!s.silent) await showWindowAndFlag()
    on(EVENTS.hardwareMon, (p) => {
      const enabled = boolMember(p, 'enabled')
      if (enabled !== undefined) s.hardwareMode = enabled
    })
    startTimers()
    on(EVENTS.islandVisibility, (p) => void onVisibility(p))
    on<unknown>(HOST_EVENTS.islandResize, (p) => {
      if (Array.isArray(p) && typeof p[0] === 'number' && typeof p[1] === 'number') {
        s.currentSize = { width: p[0], height: p[1] }
      }
    })
    followSpectrum()
    scheduleMarquee(700)
  }

  function stop() {
    window.removeEventListener('blur', onBlur)
    document.removeEventListener('contextmenu', onDocumentContextMenu)
    unlisteners.splice(0).forEach((u) => u())
    stopSpectrumWatch()
    timers.clear()
    queue.dispose()
    visibility.cancel()
  }

  // ---- pointer gestures ------------------------------------------------------------------
  let armed = false
  let pressPoint: Point | null = null
  const onMediaButton = (e: Event) => !!(e.target as Element | null)?.closest?.('.ctl-btn')
  const covered = () => s.expanded || s.expanding || s.notificationShowing || s.toastShowing

  function onPress(e: MouseEvent) {
    if (e.button !== 0 || onMediaButton(e)) return
    armed = true
    pressPoint = { x: e.clientX, y: e.clientY }
  }

  function onMove(e: MouseEvent) {
    if (!armed || s.dragLock || !pressPoint) return
    if (covered()) {
      armed = false
      return
    }
    if (!s.pinned && !s.locked && movedBeyondThreshold(pressPoint, { x: e.clientX, y: e.clientY })) {
      armed = false
      shell.startDrag().catch((err) => console.error('拖拽失败:', err))
    }
  }

  function onRelease() {
    armed = false
  }

  function onMusicClick(e: MouseEvent) {
    if (onMediaButton(e) || s.expanding || s.expanded) return
    if (pressPoint && movedBeyondThreshold(pressPoint, { x: e.clientX, y: e.clientY })) return
    expand()
  }

  function onEnter() {
    collapsePending = false
  }

  function onLeave() {
    collapse()
  }

  // ---- context menu ----------------------------------------------------------------------
  async function onContextMenu(e: MouseEvent) {
    e.preventDefault()
    if (covered()) return
    const items = [
      { id: MENU.openSettings, text: '打开设置', enabled: true },
      { id: MENU.toggleGlow, text: s.glow ? '关闭流光边框' : '开启流光边框', enabled: true },
      { id: MENU.resetPosition, text: s.pinned ? '重置位置 (已锁定)' : '重置位置', enabled: !s.pinned },
      { id: MENU.toggleLock, text: s.locked ? '解锁 (当前已锁定)' : '锁定', enabled: !s.pinned },
      { id: MENU.close, text: '关闭', enabled: true },
    ]
    let choice: string | null
    s.menuOpen = true
    try {
      choice = await shell.menuPopup(items, e.clientX, e.clientY)
    } catch (err) {
      console.error('菜单弹出失败:', err)
      return
    } finally {
      s.menuOpen = false
    }
    await runMenuAction(choice)
  }

  async function runMenuAction(choice: string | null) {
    switch (choice) {
      case MENU.openSettings:
        await sendPageEvent(EVENTS.openSettingsPanel)
        say('已打开设置')
        break
      case MENU.toggleGlow:
        s.glow = !s.glow
        writeBool(KEYS.glowBorder, s.glow)
        say(s.glow ? '已开启流光边框' : '已关闭流光边框')
        break
      case MENU.resetPosition:
        if (s.pinned) break
        await dockTop()
        say('已重置位置')
        break
      case MENU.toggleLock:
        if (s.pinned) break
        s.locked = !s.locked
        writeBool(KEYS.positionLocked, s.locked)
        say(s.locked ? '锁定位置成功' : '位置已解锁', s.locked ? 'lock' : 'unlock')
        break
      case MENU.close:
        visibility.set(false)
        break
    }
  }

  return {
    s,
    v,
    start,
    stop,
    onPress,
    onMove,
    onRelease,
    onMusicClick,
    onEnter,
    onLeave,
    onContextMenu,
    playPause: () => void polls.playPause(),
    prev: () => polls.skip('prev'),
    next: () => polls.skip('next'),
    setMarqueeElements(get: typeof marqueeElements) {
      marqueeElements = get
      // The view mounts only after the previous content has faded out: measure once it exists.
      if (get) scheduleMarquee(100)
    },
  }
}

export type Island = ReturnType<typeof createIsland>

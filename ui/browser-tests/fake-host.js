// Installed with addInitScript before the page script: a scripted stand-in for window.__TWL__
// that records every call and lets a test answer commands and fire events.
// Plain script (no imports): it is serialised into the page.
export function installFakeHost(config) {
  const clone = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)))
  const calls = []
  const emitted = []
  const listeners = {}
  const counts = {}
  let animationEnd = 0
  const handlers = {
    get_network_stats: () => [1000, 1000],
    get_network_latency: () => 20,
    get_hardware_stats: () => [12.4, 4e9, 16e9],
    get_audio_spectrum: () => [0.5, 0.7, 0.9, 0.6, 0.4],
    // As the host does: the readings are sent on its timetable while the island listens.
    set_island_feed: (wants) => {
      startFeed(wants)
      return null
    },
    // As the host does: the bars are sent as an event once they show (and then as they move).
    set_spectrum_shown: ({ shown }) => {
      if (shown) setTimeout(() => fire('audio-spectrum', config.spectrum ?? [0.5, 0.7, 0.9, 0.6, 0.4]), 0)
      return null
    },
    fetch_netease_music_info: () => null,
    get_random_cover_url: () => 'data:image/svg+xml,' + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#e07a5f"/><rect width="4" height="4" fill="#3d405b"/></svg>'),
    control_system_media: () => null,
    set_target_player: () => null,
    // The scenarios read the pages' Chinese texts unless a test sets another system language.
    get_system_language: () => config.systemLanguage ?? 'zh-CN',
    set_language: () => null,
    restore_store: () => ({}),
    keep_store: () => null,
    fetch_latest_notification: () => null,
    get_notification_access: () => config.notificationAccess ?? 'allowed',
    // As the host does: the newest animation reports the size it reached when it ends (0.4 s).
    start_island_animation: ({ targetWidth, targetHeight }) => {
      clearTimeout(animationEnd)
      animationEnd = setTimeout(() => fire('island-resize', [targetWidth, targetHeight]), 400)
      return null
    },
    force_window_topmost: () => null,
    is_widget_visible: () => true,
    set_window_bounds: () => null,
    app_version: () => '2.3.9',
    autostart_is_enabled: () => false,
    autostart_enable: () => null,
    autostart_disable: () => null,
    open_url: () => null,
    // Loopback only: the harness answers this address itself (see RELEASE_PATH).
    release_url: () => location.origin + '/release/latest',
    window_list: () => ['main', 'widget'],
    window_restore: () => null,
    window_set_focus: () => null,
    window_current_monitor: () => ({ x: 0, y: 0, width: 1920, height: 1080, scale: window.devicePixelRatio }),
    window_docking_monitor: () => ({ x: 0, y: 0, width: 1920, height: 1080, scale: window.devicePixelRatio }),
    window_scale_factor: () => window.devicePixelRatio,
    window_inner_size: () => ({
      width: Math.round(window.innerWidth * window.devicePixelRatio),
      height: Math.round(window.innerHeight * window.devicePixelRatio),
    }),
    window_set_size: () => null,
    window_set_position: () => null,
    window_set_always_on_top: () => null,
    window_show: () => null,
    window_hide: () => null,
    window_start_drag: () => null,
    menu_popup: () => null,
  }
  for (const [name, source] of Object.entries(config.handlers ?? {})) {
    handlers[name] = (0, eval)(`(${source})`)
  }
  const fire = (event, payload) => {
    for (const h of (listeners[event] ?? []).slice()) h(clone(payload))
  }
  const fake = {
    calls,
    emitted,
    handlers,
    fire,
    callsOf: (name) => calls.filter((c) => c.name === name),
    names: () => calls.map((c) => c.name),
    listening: (event) => (listeners[event] ?? []).length,
  }
  window.__fake = fake
  function call(name, args) {
    calls.push({ name, args: clone(args), at: Date.now() })
    const handler = handlers[name]
    if (!handler) return Promise.reject(new Error(`command ${name} not found`))
    const n = (counts[name] = (counts[name] ?? 0) + 1) - 1
    try {
      // A handler may return a value, a promise, or throw to fail the call.
      return Promise.resolve(handler(clone(args ?? {}), n)).then(clone)
    } catch (e) {
      return Promise.reject(e instanceof Error ? e : new Error(String(e)))
    }
  }
  // The host's feed, on the timetable the page's own polls once kept (the tests' timings are
  // written against it): the totals at once and every 800 ms (with the hardware when asked), the
  // track every 2 s, the notification every 2.5 s, the latency at once and every 5.5 s. Each is
  // read through its command's handler, so tests script and count them as commands; unlike the
  // host it sends every answer.
  let feedTimers = []
  let wants = { on: false }
  function startFeed(asked) {
    const starting = asked.on && !wants.on
    wants = asked
    if (!asked.on) feedTimers.forEach(clearInterval)
    if (!starting) return
    const answer = (name) => call(name).then((v) => ({ v }), () => null)
    const totals = async () => {
      const net = await answer('get_network_stats')
      const hardware = wants.hardware ? { hardware: (await answer('get_hardware_stats'))?.v } : {}
      fire('island-feed', { net: net?.v, ...hardware })
    }
    const music = () => wants.music && answer('fetch_netease_music_info').then((a) => a && fire('island-feed', { music: a.v }))
    const notification = () =>
      wants.notifications && answer('fetch_latest_notification').then((a) => a?.v && fire('island-feed', { notification: a.v }))
    const latency = () => answer('get_network_latency').then((a) => fire('island-feed', { latency: a ? a.v : null }))
    void totals()
    void latency()
    feedTimers = [setInterval(totals, 800), setInterval(music, 2000), setInterval(notification, 2500), setInterval(latency, 5500)]
  }
  window.__TWL__ = {
    label: config.label ?? 'widget',
    invoke: call,
    listen(event, handler) {
      ;(listeners[event] ??= []).push(handler)
      return () => {
        listeners[event] = (listeners[event] ?? []).filter((h) => h !== handler)
      }
    },
    emit(event, payload) {
      emitted.push({ event, payload: clone(payload), at: Date.now() })
      fire(event, payload)
    },
  }
}

// The island page's floor: a stand-in for the host that answers in the page itself, so the page
// shows a state with no message to any other process. FLOOR_STATE ('rest' or 'music') is
// written before this text by bench/idle_bench.sh.
(() => {
  'use strict';
  const state = typeof FLOOR_STATE === 'undefined' ? 'rest' : FLOOR_STATE;
  if (state === 'music') localStorage.setItem('twl_music_ctrl', 'true');
  // What the host answers and sends on the bench's desktop: still byte totals every 800 ms, a
  // live probe, and in the music state a playing track whose tone holds each band near one level
  // (sent once: the host sends the bars again only when one moves by a step the page draws).
  const tone = [0.62, 0.35, 0.35, 0.35, 0.35];
  const listeners = {};
  const fire = (event, payload) => (listeners[event] || []).forEach((h) => h(payload));
  let feed = null;
  const answers = {
    get_network_stats: () => [52000000, 3100000],
    get_hardware_stats: () => [2.5, 1500000000, 8000000000],
    get_network_latency: () => 1,
    fetch_netease_music_info: () => (state === 'music' ? ['Bench tone', 'Tidewell', true] : null),
    fetch_latest_notification: () => null,
    get_random_cover_url: () => '',
    get_audio_spectrum: () => tone.map((b) => b + Math.random() * 0.004),
    set_island_feed: ({ on }) => {
      clearInterval(feed);
      if (!on) return null;
      fire('island-feed', { net: answers.get_network_stats(), music: answers.fetch_netease_music_info(), latency: 1 });
      feed = setInterval(() => fire('island-feed', { net: answers.get_network_stats() }), 800);
      return null;
    },
    set_spectrum_shown: ({ shown }) => {
      if (shown) setTimeout(() => fire('audio-spectrum', tone), 0);
      return null;
    },
    window_current_monitor: () => ({ x: 0, y: 0, width: screen.width, height: screen.height, scale: 1 }),
    window_docking_monitor: () => ({ x: 0, y: 0, width: screen.width, height: screen.height, scale: 1 }),
    window_inner_size: () => ({ width: innerWidth, height: innerHeight }),
    window_scale_factor: () => 1,
    is_widget_visible: () => true,
    get_system_language: () => 'zh-CN',
  };
  const invoke = (name, args) => Promise.resolve(name in answers ? answers[name](args) : null);
  const listen = (event, handler) => {
    (listeners[event] = listeners[event] || []).push(handler);
    return () => (listeners[event] = listeners[event].filter((h) => h !== handler));
  };
  const emit = () => Promise.resolve();
  Object.defineProperty(window, '__TWL__', {
    value: Object.freeze({ label: 'widget', invoke, listen, emit }),
    enumerable: false, configurable: false, writable: false,
  });
})();

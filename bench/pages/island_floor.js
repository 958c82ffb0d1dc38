// The island page's floor: a stand-in for the host that answers in the page itself, so the page
// shows a state with no message to any other process. FLOOR_STATE ('rest' or 'music') is
// written before this text by bench/idle_bench.sh.
(() => {
  'use strict';
  const state = typeof FLOOR_STATE === 'undefined' ? 'rest' : FLOOR_STATE;
  if (state === 'music') localStorage.setItem('twl_music_ctrl', 'true');
  // What the host answers on the bench's desktop: still byte totals, a live probe, and in the
  // music state a playing track whose tone holds each band near one level.
  const tone = [0.62, 0.35, 0.35, 0.35, 0.35];
  const answers = {
    get_network_stats: () => [52000000, 3100000],
    get_hardware_stats: () => [2.5, 1500000000, 8000000000],
    get_network_latency: () => 1,
    fetch_netease_music_info: () => (state === 'music' ? ['Bench tone', 'Tidewell', true] : null),
    fetch_latest_notification: () => null,
    get_random_cover_url: () => '',
    get_audio_spectrum: () => tone.map((b) => b + Math.random() * 0.004),
    window_current_monitor: () => ({ x: 0, y: 0, width: screen.width, height: screen.height, scale: 1 }),
    window_docking_monitor: () => ({ x: 0, y: 0, width: screen.width, height: screen.height, scale: 1 }),
    window_inner_size: () => ({ width: innerWidth, height: innerHeight }),
    window_scale_factor: () => 1,
    is_widget_visible: () => true,
    get_system_language: () => 'zh-CN',
  };
  const invoke = (name) => Promise.resolve(name in answers ? answers[name]() : null);
  const listen = () => () => {};
  const emit = () => Promise.resolve();
  Object.defineProperty(window, '__TWL__', {
    value: Object.freeze({ label: 'widget', invoke, listen, emit }),
    enumerable: false, configurable: false, writable: false,
  });
})();

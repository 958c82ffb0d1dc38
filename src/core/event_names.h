#pragma once
// The events between host and pages, by name. Host events go from the host to every page; page
// events go from one page to every page of both windows, the host only carries them.
#include <array>
#include <string_view>

namespace twl::event_names {

inline constexpr std::string_view island_resize = "island-resize";
inline constexpr std::string_view system_event = "system-event";
inline constexpr std::string_view battery_event = "battery-event";
// Monitors came, went or changed; payload null.
inline constexpr std::string_view monitors_changed = "monitors-changed";
// The five spectrum bars, while the island shows them and they move.
inline constexpr std::string_view audio_spectrum = "audio-spectrum";
// The island's readings on the host's timetable (speed totals, hardware, track, notification,
// latency), each a member of its own.
inline constexpr std::string_view island_feed = "island-feed";

inline constexpr std::array<std::string_view, 6> host_events{
    island_resize, system_event, battery_event, monitors_changed, audio_spectrum, island_feed};

// The island's "打开设置": the main panel shows itself.
inline constexpr std::string_view open_settings_panel = "open-settings-panel";

inline constexpr std::array<std::string_view, 11> page_events{
    "control-island-opacity", "control-island-theme",      "control-music-ctl",
    "control-hardware-mon",   "control-msg-mode",          "control-rotation-mode",
    "control-pin-taskbar",    "control-island-visibility", "island-status-sync",
    open_settings_panel,      "control-language"};

}  // namespace twl::event_names

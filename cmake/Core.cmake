# What both builds share: the portable core (no OS header, no toolkit) and the host's own wiring
# that sits on the platform interfaces. Included by CMakeLists.txt (Linux) and
# cmake/Windows.cmake, each of which defines `twl_json` first (the JSON headers of its build) and
# adds its system's backends and its backends_<system>.cpp to the host.

add_library(twl_core STATIC
  src/core/async_runtime.cpp
  src/core/audio_spectrum.cpp
  src/core/bounded_reads.cpp
  src/core/bridge_envelope.cpp
  src/core/bridge_router.cpp
  src/core/contract.cpp
  src/core/cover_lookup.cpp
  src/core/desktop_entry.cpp
  src/core/developer_switches.cpp
  src/core/dispatcher.cpp
  src/core/endpoint_setting.cpp
  src/core/event_emitter.cpp
  src/core/handover.cpp
  src/core/host_texts.cpp
  src/core/hardware.cpp
  src/core/image_type.cpp
  src/core/island_feed.cpp
  src/core/island_window.cpp
  src/core/island_window_animation.cpp
  src/core/island_window_zorder.cpp
  src/core/monitor_layout.cpp
  src/core/latency.cpp
  src/core/language.cpp
  src/core/kept_store.cpp
  src/core/launch_args.cpp
  src/core/markup_text.cpp
  src/core/media_session.cpp
  src/core/network.cpp
  src/core/notification.cpp
  src/core/page_event_queue.cpp
  src/core/page_routes.cpp
  src/core/power_volume.cpp
  src/core/protocol.cpp
  src/core/rendering_path.cpp
  src/core/shell_facilities.cpp
  src/core/shell_texts.cpp
  src/core/spectrum_push.cpp
  src/core/text_scale.cpp
  src/core/unicode_lower_case.cpp
  src/core/utf8.cpp
  src/core/window_start.cpp
  src/core/window_table.cpp)
target_include_directories(twl_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(twl_core PUBLIC twl_json Threads::Threads)

# The host without windows, apart from the system's backends: the command table and the modules
# behind it. The desktop (desktop_<system>.cpp) and the entry point go into the program only.
set(TWL_HOST_COMMON_SOURCES
  src/app/background_threads.cpp
  src/app/command_table.cpp
  src/app/endpoints.cpp
  src/app/host.cpp
  src/app/island_feed.cpp
  src/app/island_window_commands.cpp
  src/app/kept_store.cpp
  src/app/language_setting.cpp
  src/app/media_controller.cpp
  src/app/monitors.cpp
  src/app/power_volume_watcher.cpp
  src/app/shell_facilities.cpp
  src/app/spectrum_pusher.cpp
  src/app/startup.cpp)

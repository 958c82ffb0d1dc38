# The Windows build (cross-compiled with mingw-w64, see cmake/mingw-w64-x86_64.cmake): the
# portable core, the Win32 backends in src/platform/windows/ and one test executable that runs
# under Wine. The GTK shell is not built here.
find_package(Threads REQUIRED)

# Header-only libraries come from the build host's Debian packages, each through a folder of its
# own: /usr/include as a whole would put glibc's headers before mingw-w64's.
set(TWL_WIN_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TWL_WIN_HEADERS})
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json headers missing (Debian package nlohmann-json3-dev)")
endif()
if(NOT EXISTS /usr/include/eigen3/unsupported/Eigen/FFT)
  message(FATAL_ERROR "Eigen headers missing (Debian package libeigen3-dev)")
endif()
file(CREATE_LINK /usr/include/nlohmann ${TWL_WIN_HEADERS}/nlohmann SYMBOLIC)
add_library(twl_json INTERFACE)
target_include_directories(twl_json SYSTEM INTERFACE ${TWL_WIN_HEADERS})
add_library(twl_eigen INTERFACE)
target_include_directories(twl_eigen SYSTEM INTERFACE /usr/include/eigen3)

# Windows 10 APIs, Unicode entry points.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
                        WIN32_LEAN_AND_MEAN)

include(${CMAKE_SOURCE_DIR}/cmake/Core.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/TestSupport.cmake)

add_library(twl_windows STATIC
  src/platform/windows/com_for_thread.cpp
  src/platform/windows/core_audio_master_volume.cpp
  src/platform/windows/eigen_complex_fft.cpp
  src/platform/windows/gui/display_changes.cpp
  src/platform/windows/gui/native_popup_menu.cpp
  src/platform/windows/gui/text_size_setting.cpp
  src/platform/windows/gui/ui_thread_queue.cpp
  src/platform/windows/gui/win32_shell.cpp
  src/platform/windows/gui/window_styles.cpp
  src/platform/windows/ip_helper_interface_table.cpp
  src/platform/windows/registry_autostart.cpp
  src/platform/windows/shell_url_opener.cpp
  src/platform/windows/single_instance.cpp
  src/platform/windows/tray_icon.cpp
  src/platform/windows/user_language.cpp
  src/platform/windows/wasapi_loopback_capture.cpp
  src/platform/windows/webview2/bridge_messages.cpp
  src/platform/windows/webview2/load_page_engine.cpp
  src/platform/windows/webview2/page_bundle.cpp
  src/platform/windows/webview2/runtime_location.cpp
  src/platform/windows/webview2/webview2_loader.cpp
  src/platform/windows/webview2/webview2_page_engine.cpp
  src/platform/windows/wide_text.cpp
  src/platform/windows/win32_window_control.cpp
  src/platform/windows/windows_power_source.cpp
  src/platform/windows/windows_system_counters.cpp
  src/platform/windows/winhttp_client.cpp
  src/platform/windows/winrt/activation.cpp
  src/platform/windows/winrt/async_wait.cpp
  src/platform/windows/winrt/generic_type_ids.cpp
  src/platform/windows/winrt/hstring.cpp
  src/platform/windows/winrt/parameterized_iid.cpp
  src/platform/windows/winrt/winrt_latest_toast.cpp
  src/platform/windows/winrt/winrt_media_sessions.cpp
  src/platform/windows/winsock_tcp_connector.cpp)
target_link_libraries(twl_windows PUBLIC twl_core PRIVATE twl_eigen)
target_link_libraries(twl_windows PUBLIC iphlpapi ws2_32 pdh winhttp ole32 oleaut32 uuid shell32
                                         dwmapi user32 advapi32 ksuser)
# The Windows Runtime by hand: activation and strings, SHA-1 for generic ids, stream adapter.
target_link_libraries(twl_windows PUBLIC runtimeobject bcrypt shcore)

# The host without windows: src/app's command table and module wiring on the Windows backends
# (backends_windows.cpp). The desktop and the program's entry point are built into the program.
set(TWL_HOST_SOURCES ${TWL_HOST_COMMON_SOURCES} src/app/backends_windows.cpp)
add_library(twl_host STATIC ${TWL_HOST_SOURCES})
target_link_libraries(twl_host PUBLIC twl_windows)

# A console program: its answers go to standard output.
add_executable(twl-invoke tools/twl_invoke.cpp)
target_link_libraries(twl-invoke PRIVATE twl_host)

include(CTest)
if(BUILD_TESTING)
  # GoogleTest from Debian's source package, built with the cross compiler; not our code, so
  # not held to our warnings.
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources missing (Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(target gtest gtest_main gmock gmock_main)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "-w")
  endforeach()

  file(GLOB_RECURSE TWL_WINDOWS_TESTS CONFIGURE_DEPENDS src/core/*_test.cpp src/app/*_test.cpp
       src/platform/windows/*_test.cpp)
  # These check src/app on Linux's backends (fixture trees, the HTTP stand-in) or files (FIFOs).
  list(FILTER TWL_WINDOWS_TESTS EXCLUDE REGEX
       "/src/app/(media_controller|monitors|language_setting)_test\\.cpp$")
  add_executable(twl_windows_tests ${TWL_WINDOWS_TESTS})
  target_link_libraries(twl_windows_tests PRIVATE twl_host twl_windows twl_eigen twl_test_support
                                                  gtest gmock gtest_main)

  # Every test under Wine starts from a copy of one prefix made fresh at the start of the run:
  # each start-up of a new prefix costs about a quarter of a minute.
  set(TWL_WINE_PREFIX_COPY ${CMAKE_BINARY_DIR}/wine-prefix)
  add_test(NAME wine_prefix
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   ${CMAKE_SOURCE_DIR}/tests/windows/keep_wine_prefix.sh ${TWL_WINE_PREFIX_COPY})
  set_tests_properties(wine_prefix PROPERTIES LABELS windows TIMEOUT 180 FIXTURES_SETUP wine_prefix)
  set(TWL_UNDER_WINE FIXTURES_REQUIRED wine_prefix
                     ENVIRONMENT TWL_WINE_PREFIX_COPY=${TWL_WINE_PREFIX_COPY})

  # Under Wine, in a fresh prefix, on a private virtual display (tests/windows/run_under_wine.sh).
  add_test(NAME windows_under_wine
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   $<TARGET_FILE:twl_windows_tests>)
  set_tests_properties(windows_under_wine PROPERTIES LABELS windows TIMEOUT 360 ${TWL_UNDER_WINE})

  # The monitor cases again in a Wine virtual desktop, whose resolution can change (the plain
  # display above has one mode, so there the change case skips).
  add_test(NAME windows_monitors_under_wine
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   ${CMAKE_SOURCE_DIR}/tests/windows/in_virtual_desktop.sh
                   $<TARGET_FILE:twl_windows_tests>
                   --gtest_filter=Win32ShellTest.*Monitor*:Win32ShellTest.*Resolution*)
  set_tests_properties(windows_monitors_under_wine PROPERTIES LABELS windows TIMEOUT 180
                       ${TWL_UNDER_WINE})

  # twl-invoke.exe as scripts use it, its latency probe at loopback listeners.
  add_test(NAME twl_invoke_under_wine
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   ${CMAKE_SOURCE_DIR}/tests/windows/twl_invoke_test.sh $<TARGET_FILE:twl-invoke>)
  set_tests_properties(twl_invoke_under_wine PROPERTIES LABELS windows TIMEOUT 180
                       ${TWL_UNDER_WINE})

  # The media and notification commands without the Windows Runtime classes they use.
  add_test(NAME winrt_commands_under_wine
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   ${CMAKE_SOURCE_DIR}/tests/windows/winrt_commands_test.sh
                   $<TARGET_FILE:twl-invoke>)
  # It bounds how long each answer takes: run alone, so that the other tests' Wine start-ups do
  # not count.
  set_tests_properties(winrt_commands_under_wine PROPERTIES LABELS windows TIMEOUT 180 RUN_SERIAL ON
                       ${TWL_UNDER_WINE})
endif()

# The per-user installer (installer/tidewell.nsi, Debian's NSIS) of the `tidewell` program. Set
# up once this folder is read whole, so that it sees the program's target wherever it is made.
# Until that target exists, an installer carrying twl-invoke.exe stands in for its test.
function(twl_add_installer)
  find_program(TWL_MAKENSIS makensis)
  if(NOT TWL_MAKENSIS)
    message(STATUS "makensis not found (Debian package nsis): no installer")
    return()
  endif()
  # Name and the names the program registers itself under, from where the program reads them;
  # the project's version.
  set(metadata_file ${CMAKE_SOURCE_DIR}/src/core/app_metadata.h)
  set(autostart_file ${CMAKE_SOURCE_DIR}/src/platform/windows/registry_autostart.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metadata_file} ${autostart_file})
  file(READ ${metadata_file} metadata)
  string(REGEX MATCH "product_name = \"([^\"]+)\"" _ "${metadata}")
  set(product_name ${CMAKE_MATCH_1})
  set(version ${PROJECT_VERSION})
  string(REGEX MATCH "identifier = \"([^\"]+)\"" _ "${metadata}")
  set(app_id ${CMAKE_MATCH_1})
  file(READ ${autostart_file} autostart)
  string(REGEX MATCH "autostart_run_value = L\"([^\"]+)\"" _ "${autostart}")
  set(run_value ${CMAKE_MATCH_1})
  if(NOT product_name OR NOT version OR NOT app_id OR NOT run_value)
    message(FATAL_ERROR "installer: name, version, identifier or Run value not found")
  endif()

  if(TARGET tidewell)
    set(target tidewell_installer)
    set(payload tidewell)
    set(output ${CMAKE_BINARY_DIR}/Tidewell-${version}-installer.exe)
  else()
    set(target twl_installer_for_tests)
    set(payload twl-invoke)
    set(output ${CMAKE_BINARY_DIR}/installer-for-tests/Tidewell-${version}-installer.exe)
  endif()
  set(script ${CMAKE_SOURCE_DIR}/installer/tidewell.nsi)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/installer-for-tests
    COMMAND ${TWL_MAKENSIS} -V2 -WX "-DPRODUCT_NAME=${product_name}" -DPRODUCT_VERSION=${version}
            -DAPP_ID=${app_id} -DRUN_VALUE=${run_value} -DFOLDER=Tidewell
            -DPAYLOAD=$<TARGET_FILE:${payload}> -DOUTFILE=${output} ${script}
    DEPENDS ${payload} ${script}
    COMMENT "Making ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})

  if(BUILD_TESTING)
    add_test(NAME installer_under_wine
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                     ${CMAKE_SOURCE_DIR}/tests/windows/installer_test.sh ${output}
                     "${product_name}" ${app_id} ${run_value})
    set_tests_properties(installer_under_wine PROPERTIES LABELS windows TIMEOUT 180
                         ${TWL_UNDER_WINE})
  endif()
endfunction()
cmake_language(DEFER CALL twl_add_installer)

# The web engine (src/platform/windows/webview2): the page bundle and the bridge script of
# cmake/PageBundle.cmake, the bridge under a Windows transport, embedded as a generated C++
# table; and the system libraries the engine's glue calls.
include(${CMAKE_SOURCE_DIR}/cmake/PageBundle.cmake)
set(TWL_WV2_TRANSPORT ${CMAKE_SOURCE_DIR}/src/platform/windows/webview2/bridge_transport.js)
set(TWL_WV2_EMBEDDED ${CMAKE_BINARY_DIR}/generated/embedded_pages.cpp)
add_custom_command(
  OUTPUT ${TWL_WV2_EMBEDDED}
  COMMAND ${CMAKE_COMMAND} -DPAGES_DIR=${TWL_PAGES_DIR} -DBRIDGE=${TWL_BRIDGE_SCRIPT}
          -DBRIDGE_TRANSPORT=${TWL_WV2_TRANSPORT} -DOUTPUT=${TWL_WV2_EMBEDDED}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedPages.cmake
  DEPENDS ${TWL_PAGE_FILES} ${TWL_BRIDGE_SCRIPT} ${TWL_WV2_TRANSPORT}
          ${CMAKE_SOURCE_DIR}/cmake/EmbedPages.cmake
  COMMENT "Embedding the pages from ${TWL_PAGES_DIR}")
target_sources(twl_windows PRIVATE ${TWL_WV2_EMBEDDED})
target_link_libraries(twl_windows PUBLIC shlwapi)

# The program: a GUI-subsystem executable (no console window), linked statically, with the
# application icon as its resource 1 (the windows' and the tray's icon).
find_program(TWL_CONVERT convert)
if(NOT TWL_CONVERT)
  message(FATAL_ERROR "ImageMagick's convert missing (Debian package imagemagick)")
endif()
set(TWL_APP_ICON ${CMAKE_BINARY_DIR}/tidewell.ico)
add_custom_command(OUTPUT ${TWL_APP_ICON}
                   COMMAND ${TWL_CONVERT} ${CMAKE_SOURCE_DIR}/icons/tidewell.png
                           -define icon:auto-resize=64,48,32,16 ${TWL_APP_ICON}
                   DEPENDS ${CMAKE_SOURCE_DIR}/icons/tidewell.png VERBATIM)
# Its manifest: per-monitor DPI awareness before any window exists, themed dialogs, Windows 10.
file(READ ${CMAKE_SOURCE_DIR}/src/core/app_metadata.h TWL_METADATA)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS src/core/app_metadata.h)
set(TWL_VERSION ${PROJECT_VERSION})
string(REGEX MATCH "identifier = \"([^\"]+)\"" _ "${TWL_METADATA}")
set(TWL_APP_ID ${CMAKE_MATCH_1})
configure_file(${CMAKE_SOURCE_DIR}/src/app/tidewell.manifest.in ${CMAKE_BINARY_DIR}/tidewell.manifest @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tidewell.rc
     CONTENT "1 ICON \"${TWL_APP_ICON}\"\n1 24 \"${CMAKE_BINARY_DIR}/tidewell.manifest\"\n")
set_source_files_properties(
  ${CMAKE_BINARY_DIR}/tidewell.rc PROPERTIES OBJECT_DEPENDS
                                             "${TWL_APP_ICON};${CMAKE_BINARY_DIR}/tidewell.manifest")
add_executable(tidewell WIN32 src/app/main.cpp src/app/desktop_windows.cpp
                              ${CMAKE_BINARY_DIR}/tidewell.rc)
target_link_libraries(tidewell PRIVATE twl_host)

if(BUILD_TESTING)
  # Without the web engine's runtime (a fresh prefix has none): a message box, then status 1.
  add_test(NAME windows_start_without_runtime
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   ${CMAKE_SOURCE_DIR}/tests/windows/start_without_runtime.sh
                   $<TARGET_FILE:tidewell>)
  set_tests_properties(windows_start_without_runtime PROPERTIES LABELS windows TIMEOUT 180
                       ${TWL_UNDER_WINE})
endif()

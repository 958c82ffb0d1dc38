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

file(GLOB TWL_CORE_SOURCES CONFIGURE_DEPENDS src/core/*.cpp)
list(FILTER TWL_CORE_SOURCES EXCLUDE REGEX "_test\\.cpp$")
add_library(twl_core STATIC ${TWL_CORE_SOURCES})
target_include_directories(twl_core PUBLIC src)
target_link_libraries(twl_core PUBLIC twl_json Threads::Threads)

file(GLOB_RECURSE TWL_WINDOWS_SOURCES CONFIGURE_DEPENDS src/platform/windows/*.cpp)
list(FILTER TWL_WINDOWS_SOURCES EXCLUDE REGEX "_test\\.cpp$")
add_library(twl_windows STATIC ${TWL_WINDOWS_SOURCES})
target_link_libraries(twl_windows PUBLIC twl_core PRIVATE twl_eigen)
target_link_libraries(twl_windows PUBLIC iphlpapi ws2_32 pdh winhttp ole32 oleaut32 uuid shell32
                                         dwmapi user32 advapi32 ksuser)
# The Windows Runtime by hand: activation and strings, SHA-1 for generic ids, stream adapter.
target_link_libraries(twl_windows PUBLIC runtimeobject bcrypt shcore)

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

  file(GLOB_RECURSE TWL_WINDOWS_TESTS CONFIGURE_DEPENDS src/core/*_test.cpp src/platform/windows/*_test.cpp)
  add_executable(twl_windows_tests ${TWL_WINDOWS_TESTS})
  target_link_libraries(twl_windows_tests PRIVATE twl_windows twl_eigen gtest gmock gtest_main)

  # Under Wine, in a fresh prefix, on a private virtual display (tests/windows/run_under_wine.sh).
  add_test(NAME windows_under_wine
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/run_under_wine.sh
                   $<TARGET_FILE:twl_windows_tests>)
  set_tests_properties(windows_under_wine PROPERTIES LABELS windows TIMEOUT 360
                       RESOURCE_LOCK desktop)
endif()

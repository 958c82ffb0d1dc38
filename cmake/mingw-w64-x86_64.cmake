# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX threads, so std::thread and
# std::mutex work). Everything is linked statically: the .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TWL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TWL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TWL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TWL_MINGW_PREFIX}-windres)

# Only the cross toolchain's own tree: the build host's /usr/include (glibc) breaks the build.
set(CMAKE_FIND_ROOT_PATH /usr/${TWL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

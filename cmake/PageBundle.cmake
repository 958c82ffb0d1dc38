# What both desktops put into their webviews: the built page bundle (ui/dist), or the minimal
# fallback pages while it is not built, and the pages' bridge script. Sets TWL_PAGES_DIR,
# TWL_PAGE_FILES and TWL_BRIDGE_SCRIPT.
file(GLOB TWL_UI_BUILT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/dist/index.htm?)
if(TWL_UI_BUILT)
  set(TWL_PAGES_DIR ${CMAKE_SOURCE_DIR}/ui/dist)
else()
  set(TWL_PAGES_DIR ${CMAKE_SOURCE_DIR}/src/platform/pages/fallback_pages)
endif()
message(STATUS "Pages embedded from ${TWL_PAGES_DIR}")
file(GLOB_RECURSE TWL_PAGE_FILES CONFIGURE_DEPENDS ${TWL_PAGES_DIR}/*)
set(TWL_BRIDGE_SCRIPT ${CMAKE_SOURCE_DIR}/src/platform/pages/bridge.js)

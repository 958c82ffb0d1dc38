# What `cmake --install` puts on a machine, and the Debian package CPack makes of it. Only the
# program, its menu entry, its icon and the licence: tests, benchmarks and fuzzers stay in the
# build tree.
include(GNUInstallDirs)

install(TARGETS tidewell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/app.tidewell.island.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES icons/tidewell.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES icons/tidewell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian's name for the licence file; it is the only document the program ships.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VENDOR "The Tidewell developers")
set(CPACK_PACKAGE_CONTACT "The Tidewell developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Desktop island with network speed, system load, media and notifications")
set(CPACK_PACKAGE_DESCRIPTION
    "A capsule at the top centre of the screen showing download and upload\n\
speed, processor and memory load, the media player's track with cover,\n\
spectrum and controls, the newest notification of other programs and short\n\
system messages, plus a settings panel with traffic statistics, a tray icon\n\
and start at logon.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# Also for packages made from the debug tree (the package test): no debug symbols shipped.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tidewell developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries as dpkg-shlibdeps finds them in the linked program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese system messages and emoji in notifications need fonts the base system lacks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-noto-color-emoji")
include(CPack)

# What `cmake --install` puts on a machine, and the Debian package CPack makes of it. The
# program and its command tool, their manual pages, the menu entry, the icon, the licence and
# the changelog: tests, benchmarks and fuzzers stay in the build tree.
include(GNUInstallDirs)

install(TARGETS tidewell twl-invoke RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog compressed as Debian wants them: maximal, without a name or
# time stamp in the header, so the same sources give the same bytes.
find_program(GZIP gzip REQUIRED)
set(TWL_COMPRESSED)
foreach(pair "tidewell.1;man/tidewell.1.gz" "twl-invoke.1;man/twl-invoke.1.gz"
             "changelog;doc/changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 output)
  set(output ${CMAKE_BINARY_DIR}/packaging/${output})
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/${source} > ${output}
                     DEPENDS packaging/${source} VERBATIM)
  list(APPEND TWL_COMPRESSED ${output})
endforeach()
add_custom_target(twl_package_docs ALL DEPENDS ${TWL_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/man/tidewell.1.gz
              ${CMAKE_BINARY_DIR}/packaging/man/twl-invoke.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/app.tidewell.island.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES icons/tidewell.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES icons/tidewell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian's name for the licence file; it is the only document the program ships.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VENDOR "The Tidewell developers")
# The project's own address, never a person's; the changelog's trailer names the same one.
set(TWL_MAINTAINER "Tidewell developers <dev@tidewell.invalid>")
set(CPACK_PACKAGE_CONTACT "${TWL_MAINTAINER}")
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TWL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries as dpkg-shlibdeps finds them in the linked program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese system messages and emoji in notifications need fonts the base system lacks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-noto-color-emoji")
include(CPack)

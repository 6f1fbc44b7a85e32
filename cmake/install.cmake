# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts where, and the Debian package made of it with
# CPack (`cmake --build BUILD --target package`). A program of the package
# takes one vk_install_program line and one vk_man_page line below.
include(GNUInstallDirs)

# Laid out as Debian lays out a game: its programs (the authors' tools too)
# in games/, its private programs and libraries in lib/games/vkstrt/ (where
# WindowModulePath(), src/frontend, looks for the window module from
# games/).
set(VK_GAMES_DESTINATION games)
# Stripped as Debian strips what it ships (`cmake --install --strip`, the
# package).
if(NOT WIN32)
  set(CMAKE_STRIP ${CMAKE_SOURCE_DIR}/packaging/strip-like-debian.sh CACHE FILEPATH "" FORCE)
endif()
set(VK_MODULE_DESTINATION lib/games/vkstrt)

function(vk_install_program target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
endfunction()

# The man page NAME(SECTION), written in scdoc as packaging/man/NAME.SECTION.scd
# (the test man_pages keeps its options and the program's --help the same),
# installed compressed as Debian keeps them (gzip -9n: the same bytes from
# the same page). OPTIONS_FROM: a program that prints the page's options in
# scdoc, which go in place of the source's line @OPTIONS@.
# The Windows zip has no man pages.
if(NOT WIN32)
  find_program(SCDOC scdoc REQUIRED)
endif()
find_program(GZIP gzip REQUIRED)
function(vk_man_page name section)
  cmake_parse_arguments(M "" "OPTIONS_FROM" "" ${ARGN})
  if(WIN32)
    return()
  endif()
  set(source ${CMAKE_SOURCE_DIR}/packaging/man/${name}.${section}.scd)
  set(page ${CMAKE_BINARY_DIR}/man/${name}.${section})
  set(steps)
  set(depends ${source})
  if(M_OPTIONS_FROM)
    set(options ${CMAKE_BINARY_DIR}/man/${name}.options.scd)
    set(filled ${CMAKE_BINARY_DIR}/man/${name}.${section}.scd)
    list(APPEND steps
         COMMAND sh -c "\"$0\" > \"$1\"" $<TARGET_FILE:${M_OPTIONS_FROM}> ${options}
         COMMAND ${CMAKE_COMMAND} -DPAGE=${source} -DOPTIONS=${options} -DOUTPUT=${filled}
                 -P ${CMAKE_SOURCE_DIR}/cmake/man_page_options.cmake)
    list(APPEND depends ${M_OPTIONS_FROM} ${CMAKE_SOURCE_DIR}/cmake/man_page_options.cmake)
    set(source ${filled})
  endif()
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    ${steps}
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${SCDOC} ${source} ${page}
    COMMAND ${GZIP} -9nkf ${page}
    DEPENDS ${depends}
    COMMENT "Making the man page ${name}(${section})"
    VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

vk_install_program(vkstrt ${VK_GAMES_DESTINATION})
vk_install_program(vkcheck ${VK_GAMES_DESTINATION})
vk_install_program(vkfont ${VK_GAMES_DESTINATION})
vk_install_program(vkconv ${VK_GAMES_DESTINATION})
# The demo's host program, architecture-dependent, so not in share/: the
# installed demo's BIN/HELLO leads to it, and vkstrt-demo copies it.
vk_install_program(demo-hello ${VK_MODULE_DESTINATION})
vk_man_page(vkstrt 6 OPTIONS_FROM man-options)
vk_man_page(vkstrt-demo 6)
vk_man_page(vkcheck 1)
vk_man_page(vkfont 1)
vk_man_page(vkconv 1)
install(TARGETS vkstrt_window LIBRARY DESTINATION ${VK_MODULE_DESTINATION})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/vkstrt-demo DESTINATION ${VK_GAMES_DESTINATION})

# The demo folder as mkdemo makes it, in a folder of its own: the one in
# ${CMAKE_BINARY_DIR}/demo is played by `make run` and keeps what a run
# leaves there (logs, an installed add-on).
set(VK_INSTALLED_DEMO ${CMAKE_BINARY_DIR}/install/demo)
file(GLOB_RECURSE demo_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/install/demo.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VK_INSTALLED_DEMO}
  COMMAND mkdemo ${VK_INSTALLED_DEMO} $<TARGET_FILE:demo-hello>
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VK_INSTALLED_DEMO}/BIN/HELLO
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../../../../${VK_MODULE_DESTINATION}/demo-hello
          ${VK_INSTALLED_DEMO}/BIN/HELLO
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/install/demo.stamp
  DEPENDS mkdemo demo-hello ${demo_sources}
  COMMENT "Making the demo folder to install"
  VERBATIM)
# The icon in the sizes of the desktop's icon theme, drawn from the demo's art.
set(VK_ICONS ${CMAKE_BINARY_DIR}/install/icons)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/install/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VK_ICONS}
  COMMAND mkdemo --icons ${VK_ICONS}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/install/icons.stamp
  DEPENDS mkdemo
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(install_files ALL DEPENDS ${CMAKE_BINARY_DIR}/install/demo.stamp
                                            ${CMAKE_BINARY_DIR}/install/icons.stamp)
install(DIRECTORY ${VK_INSTALLED_DEMO}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vkstrt/demo
        USE_SOURCE_PERMISSIONS)
install(DIRECTORY ${VK_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vkstrt.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The type of vkstrt.ini; the desktop's own triggers (shared-mime-info,
# desktop-file-utils) take both in on installation.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vkstrt-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vkstrt.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vkstrt)
# The changelog, whose first entry must be this version's.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog VK_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT VK_CHANGELOG_TOP MATCHES "^vkstrt \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${VK_CHANGELOG_TOP}', not version "
                      "${PROJECT_VERSION}: add its entry")
endif()
# What software centres show: the release and its date as the changelog has
# them. The id and the home page are the project's public address, set by
# whoever publishes it elsewhere.
set(VK_APPSTREAM_ID "io.github.vkstrt.vkstrt" CACHE STRING "The AppStream id (reverse DNS)")
set(VK_HOMEPAGE "https://vkstrt.github.io" CACHE STRING
    "The home page; its screenshots/ holds docs/screenshots")
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog VK_CHANGELOG_SIGNED REGEX "^ -- " LIMIT_COUNT 1)
if(NOT VK_CHANGELOG_SIGNED MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in '${VK_CHANGELOG_SIGNED}'")
endif()
set(VK_RELEASE_DAY ${CMAKE_MATCH_1})
set(VK_RELEASE_YEAR ${CMAKE_MATCH_3})
set(VK_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND VK_MONTHS ${CMAKE_MATCH_2} VK_RELEASE_MONTH)
math(EXPR VK_RELEASE_MONTH "${VK_RELEASE_MONTH} + 1" OUTPUT_FORMAT DECIMAL)
if(VK_RELEASE_MONTH LESS 10)
  set(VK_RELEASE_MONTH 0${VK_RELEASE_MONTH})
endif()
set(VK_RELEASE_DATE ${VK_RELEASE_YEAR}-${VK_RELEASE_MONTH}-${VK_RELEASE_DAY})
configure_file(${CMAKE_SOURCE_DIR}/packaging/vkstrt.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/install/${VK_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/${VK_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/install/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/install/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/install/changelog.gz)
# The player's file to start from, as --write-config writes it.
if(NOT WIN32)
  set(VK_CONFIG_EXAMPLE ${CMAKE_BINARY_DIR}/install/examples/vkstrt/vkstrt.conf)
  add_custom_command(
    OUTPUT ${VK_CONFIG_EXAMPLE}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VK_CONFIG_EXAMPLE}
    COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/install/examples
            $<TARGET_FILE:vkstrt> --write-config
    DEPENDS vkstrt
    VERBATIM)
  add_custom_target(config_example ALL DEPENDS ${VK_CONFIG_EXAMPLE})
  install(FILES ${VK_CONFIG_EXAMPLE} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/install/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.svg")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vkstrt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A distribution's package names its own maintainer.
set(VK_PACKAGE_MAINTAINER "vkstrt developers <vkstrt-developers@users.noreply.invalid>"
    CACHE STRING "The Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${VK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "add-on launcher for a DOS game, on a virtual PC")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "vkstrt shows a 320x200 256-colour menu of add-ons and runs the script of\n"
       "the entry chosen: it copies and deletes files, starts programs (DOS\n"
       "programs through DOSBox) and shows pictures, all on a virtual PC that\n"
       "reaches only the folders mapped to its drives. The demo folder is in\n"
       "/usr/share/vkstrt/demo; vkstrt-demo plays a copy of it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sandbox for what an add-on starts; without it nothing starts
# (unless the player sets programs = trusted).
set(CPACK_DEBIAN_PACKAGE_DEPENDS bubblewrap)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dosbox, libdbus-1-3")
# The desktop's folder chooser for the library, which has its own without;
# the portal's is asked through libdbus, loaded when first asked (so not a
# library the package's programs link).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-desktop-portal | zenity | kdialog")
include(CPack)

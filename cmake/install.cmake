# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts where, and the Debian package made of it with
# CPack (`cmake --build BUILD --target package`). A program of the package
# takes one vk_install_program line and one vk_man_page line below.
include(GNUInstallDirs)

# The window module goes where WindowModulePath() (src/frontend) looks for it
# from an installed program: lib/vkstrt/ beside bin/.
set(VK_MODULE_DESTINATION lib/vkstrt)

function(vk_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# The man page of a program in SECTION, made by help2man from what the built
# program prints for --help and --version, so that the two always match; the
# sections --help does not have come from packaging/man/TARGET.h2m.
find_program(HELP2MAN help2man REQUIRED)
function(vk_man_page target section summary)
  set(page ${CMAKE_BINARY_DIR}/man/${target}.${section})
  set(extra ${CMAKE_SOURCE_DIR}/packaging/man/${target}.h2m)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=${section} --name=${summary}
            --include=${extra} --output=${page} $<TARGET_FILE:${target}>
    DEPENDS ${target} ${extra}
    COMMENT "Making the man page ${target}(${section})"
    VERBATIM)
  add_custom_target(man_${target} ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

vk_install_program(vkstrt)
vk_install_program(vkcheck)
vk_install_program(vkfont)
vk_install_program(vkconv)
vk_man_page(vkstrt 6 "run add-on launcher folders on a virtual PC")
vk_man_page(vkcheck 1 "report what vkstrt would make of a launcher folder")
vk_man_page(vkfont 1 "cut and sample the fixed-cell fonts of vkstrt")
vk_man_page(vkconv 1 "convert vkstrt texts between UTF-8 and code page 866")
install(TARGETS vkstrt_window LIBRARY DESTINATION ${VK_MODULE_DESTINATION})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/vkstrt-demo DESTINATION ${CMAKE_INSTALL_BINDIR})

# The demo folder as mkdemo makes it, in a folder of its own: the one in
# ${CMAKE_BINARY_DIR}/demo is played by `make run` and keeps what a run
# leaves there (logs, an installed add-on).
set(VK_INSTALLED_DEMO ${CMAKE_BINARY_DIR}/install/demo)
file(GLOB_RECURSE demo_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/install/demo.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VK_INSTALLED_DEMO}
  COMMAND mkdemo ${VK_INSTALLED_DEMO} $<TARGET_FILE:demo-hello>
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
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.svg")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vkstrt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vkstrt developers <vkstrt@localhost>")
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
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS dosbox)
include(CPack)

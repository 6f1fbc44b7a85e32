# SPDX-License-Identifier: GPL-2.0-or-later
# Windows: each program's version information and manifest, and vkstrt.exe's
# icon (the demo's sunset, drawn by mkdemo), compiled in with windres; and
# for each shipped file the linker's map (NAME.map beside it), from which
# scripts/windows-zip.sh learns what each one links in, for its licences.
if(NOT WIN32)
  return()
endif()
enable_language(RC)

set(VK_RESOURCES ${CMAKE_BINARY_DIR}/resources)
set(VK_ICO ${VK_RESOURCES}/vkstrt.ico)
add_custom_command(
  OUTPUT ${VK_ICO}
  COMMAND mkdemo --icons ${VK_RESOURCES}/icons --ico ${VK_ICO}
  DEPENDS mkdemo
  COMMENT "Drawing the Windows icon"
  VERBATIM)
add_custom_target(windows_icon DEPENDS ${VK_ICO})

# "0,6,0,0" and "0.6.0.0" from the project's version.
set(VK_RC_PARTS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                ${PROJECT_VERSION_TWEAK})
list(LENGTH VK_RC_PARTS count)
while(count LESS 4)
  list(APPEND VK_RC_PARTS 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN VK_RC_PARTS "," VK_RC_VERSION)
list(JOIN VK_RC_PARTS "." VK_RC_VERSION_DOTTED)

function(vk_link_map target)
  target_link_options(${target} PRIVATE "LINKER:-Map=$<TARGET_FILE_DIR:${target}>/${target}.map")
endfunction()

function(vk_windows_resources target description)
  set(VK_RC_NAME ${target})
  set(VK_RC_DESCRIPTION "${description}")
  set(VK_RC_MANIFEST ${VK_RESOURCES}/${target}.manifest)
  set(VK_RC_ICON "")
  set(depends ${VK_RC_MANIFEST})
  if(target STREQUAL vkstrt)
    set(VK_RC_ICON "1 ICON \"${VK_ICO}\"")
    list(APPEND depends ${VK_ICO})
    add_dependencies(${target} windows_icon)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${VK_RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${VK_RESOURCES}/${target}.rc
                 @ONLY)
  target_sources(${target} PRIVATE ${VK_RESOURCES}/${target}.rc)
  vk_link_map(${target})
  set_source_files_properties(${VK_RESOURCES}/${target}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()

vk_windows_resources(vkstrt "vkstrt: add-on launcher on a virtual PC")
vk_windows_resources(vkcheck "vkcheck: checks an add-on folder")
vk_windows_resources(vkconv "vkconv: converts texts between UTF-8 and code page 866")
vk_windows_resources(vkfont "vkfont: makes and draws the launcher's fonts")
vk_windows_resources(demo-hello "The demo's host program")
vk_link_map(vkstrt_window)

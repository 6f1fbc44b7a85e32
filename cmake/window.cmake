# SPDX-License-Identifier: GPL-2.0-or-later
# The window (SDL2) is a module of its own, which the program loads only when
# a window is wanted: a headless run never loads SDL and its libraries. The
# module takes the virtual PC and the other front-ends from the program, which
# exports them whole, so that there is one of each.
vk_sources(WINDOW_SOURCES src/frontend/window)
list(FILTER WINDOW_SOURCES EXCLUDE REGEX "/module_entry\\.cpp$")
add_library(window_parts STATIC ${WINDOW_SOURCES})
set_target_properties(window_parts PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(window_parts PUBLIC ${CMAKE_SOURCE_DIR}/src)
if(WIN32)
  # SDL's own CMake package: its SDL2::SDL2 is the library without SDL2main,
  # as the program has a main() of its own.
  find_package(SDL2 REQUIRED CONFIG)
  target_link_libraries(window_parts PUBLIC SDL2::SDL2)
  target_compile_definitions(window_parts PUBLIC SDL_MAIN_HANDLED)
else()
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  target_link_libraries(window_parts PUBLIC PkgConfig::SDL2 PkgConfig::X11)
endif()
add_library(vkstrt_window MODULE src/frontend/window/module_entry.cpp)
set_target_properties(vkstrt_window PROPERTIES PREFIX "" OUTPUT_NAME vkstrt-window)
target_link_libraries(vkstrt_window PRIVATE window_parts)


# SPDX-License-Identifier: GPL-2.0-or-later
# Builds launcher and virtual PC files with a planted boundary break and expects each build
# to fail for that reason, with the flags of the file's own module (one
# response file per module, written by tests/CMakeLists.txt). Each file is
# first built as it is, which must succeed, so that a failure cannot come
# from the harness. Syntax checks only, all cases side by side.
#   cmake -DCASES=host_call|wrong_way_include|test_wrong_way_include|device_wrong_way_include
#         -DCXX=... -DFLAGS_DIR=...
#         -DSOURCE_DIR=... -DWORK_DIR=... -P planted_build.cmake
cmake_minimum_required(VERSION 3.22)

# The planted lines, whole declarations at namespace scope.
set(fopen [[std::FILE* Planted() { return std::fopen("x", "r"); }]])
set(filesystem [[bool Planted() { return std::filesystem::exists("x"); }]])
set(cout [[void Planted() { std::cout << 1; }]])
set(getenv [[const char* Planted() { return std::getenv("HOME"); }]])
set(exit [[void Planted() { std::exit(1); }]])
set(time [[long Planted() { return std::time(nullptr); }]])
set(posix_open [[#include <fcntl.h>
int Planted() { return open("x", O_RDONLY); }]])

# module | file of that module | planted line or, for a host call, the name
# of its variable above | what the error must name
set(host_call_cases
    "picture|video/picture.cpp|fopen|launcher_host_call_fopen"
    "picture|video/picture.cpp|filesystem|launcher_host_call_filesystem"
    "script|script/script.cpp|cout|launcher_host_call_cout"
    "korvn|menu/korvn_main.cpp|getenv|launcher_host_call_getenv"
    "dos|dos/crt.cpp|exit|launcher_host_call_exit"
    "dos|dos/crt.cpp|time|launcher_host_call_time"
    "tbvga|video/tbvga.cpp|posix_open|launcher_host_call_open")
set(wrong_way_include_cases
    "dos|dos/crt.cpp|#include \"video/tbvga.h\"|video/tbvga\\.h"
    "picture|video/picture.cpp|#include \"menu/korvn.h\"|menu/korvn\\.h"
    "fonts|font/sfontvga.cpp|#include \"video/tbvga.h\"|video/tbvga\\.h"
    "tbvga|video/tbvga.cpp|#include \"menu/main_menu.h\"|menu/main_menu\\.h"
    "script|script/script.cpp|#include \"menu/main_menu.h\"|menu/main_menu\\.h"
    "vk_logs|base/vk_logs.cpp|#include \"platform/machine/machine.h\"|platform/machine/machine\\.h")
# The launcher's tests, each suite linking the modules of its folder.
set(test_wrong_way_include_cases
    "dos_tests|../tests/dos/word_reader_test.cpp|#include \"base/vk_logs.h\"|base/vk_logs\\.h"
    "video_tests|../tests/video/palette_test.cpp|#include \"font/sfontvga.h\"|font/sfontvga\\.h"
    "font_tests|../tests/font/ftga_test.cpp|#include \"script/script.h\"|script/script\\.h"
    "script_tests|../tests/script/script_command_table_test.cpp|#include \"menu/korvn.h\"|menu/korvn\\.h")
# The virtual PC's folders, each a library of its own.
set(device_wrong_way_include_cases
    "vpc_host|platform/host/host_folder.cpp|#include \"platform/dos/dos_path.h\"|platform/dos/dos_path\\.h"
    "vpc_board|platform/board/port_bus.cpp|#include \"platform/vga/video_card.h\"|platform/vga/video_card\\.h"
    "vpc_vga|platform/vga/video_card.cpp|#include \"platform/bios/keyboard.h\"|platform/bios/keyboard\\.h"
    "vpc_bios|platform/bios/keyboard.cpp|#include \"platform/machine/machine.h\"|platform/machine/machine\\.h"
    "vpc_dos|platform/dos/dos_path.cpp|#include \"platform/bios/clock.h\"|platform/bios/clock\\.h"
    "vpc_machine|platform/machine/console.cpp|#include \"platform/capture/screen_capture.h\"|platform/capture/screen_capture\\.h")

# QUOTED_FROM: the folder where quoted includes are looked for first, the
# original's own.
function(compile module file quoted_from out_ok out_log)
  execute_process(COMMAND ${CXX} @${FLAGS_DIR}/${module}.rsp -iquote ${quoted_from} -fsyntax-only
                          ${file}
                  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(result EQUAL 0)
    set(${out_ok} TRUE PARENT_SCOPE)
  else()
    set(${out_ok} FALSE PARENT_SCOPE)
  endif()
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED ${CASES}_cases)
  message(FATAL_ERROR "no cases named ${CASES}")
endif()

# One case (CASE is its index): its verdict goes to WORK_DIR/CASE.verdict,
# empty when the planted break was refused as it must be.
if(DEFINED CASE)
  list(GET ${CASES}_cases ${CASE} case)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 module)
  list(GET fields 1 file)
  list(GET fields 2 plant)
  list(GET fields 3 expected)
  if(plant MATCHES "^[a-z_]+$")
    set(plant "${${plant}}")
  endif()
  set(verdict ${WORK_DIR}/${CASE}.verdict)
  set(source ${SOURCE_DIR}/src/${file})
  get_filename_component(own_folder ${source} DIRECTORY)
  compile(${module} ${source} ${own_folder} ok log)
  if(NOT ok)
    file(WRITE ${verdict} "${file} does not build as it is with the flags of ${module}:\n${log}")
    return()
  endif()
  # The copy lies outside src/ and tests/, so it finds headers only through
  # the module's include path and the original's own folder, as the
  # original does.
  file(READ ${source} text)
  if(plant MATCHES "^#include \"")
    set(text "${plant}\n${text}")
  else()
    set(text "${text}\n${plant}\n")
  endif()
  get_filename_component(name ${file} NAME)
  set(planted ${WORK_DIR}/${CASE}_${name})
  file(WRITE ${planted} "${text}")
  compile(${module} ${planted} ${own_folder} ok log)
  if(ok)
    file(WRITE ${verdict} "${file} in ${module} built with: ${plant}")
  elseif(NOT log MATCHES "${expected}")
    file(WRITE ${verdict} "${file} in ${module} with: ${plant}\nfailed, but not naming ${expected}:\n${log}")
  else()
    file(WRITE ${verdict} "")
  endif()
  return()
endif()

# All cases at once, one process each.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
list(LENGTH ${CASES}_cases count)
math(EXPR last "${count} - 1")
set(commands)
foreach(index RANGE ${last})
  list(APPEND commands COMMAND ${CMAKE_COMMAND} -DCASES=${CASES} -DCASE=${index} -DCXX=${CXX}
       -DFLAGS_DIR=${FLAGS_DIR} -DSOURCE_DIR=${SOURCE_DIR} -DWORK_DIR=${WORK_DIR}
       -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
execute_process(${commands})
set(failures 0)
foreach(index RANGE ${last})
  list(GET ${CASES}_cases ${index} case)
  if(NOT EXISTS ${WORK_DIR}/${index}.verdict)
    set(text "no verdict")
  else()
    file(READ ${WORK_DIR}/${index}.verdict text)
  endif()
  if(text STREQUAL "")
    message(STATUS "refused as it must: ${case}")
  else()
    message(SEND_ERROR "${case}: ${text}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted break(s) not refused")
endif()

# SPDX-License-Identifier: GPL-2.0-or-later
# The demo that ships with the page: the files of DEMO (a Linux build's demo
# folder) copied into PAGE/demo/, and PAGE/demo.json listing them. A link,
# such as the demo's host program, becomes a file that says what it stands
# for: a page starts no program, and says so when the script asks for it.
#   cmake -DDEMO=folder -DPAGE=build-web/page -P web_demo.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PAGE}/demo)
file(GLOB_RECURSE files RELATIVE ${DEMO} ${DEMO}/*)
set(names)
foreach(file IN LISTS files)
  if(IS_SYMLINK ${DEMO}/${file})
    file(WRITE ${PAGE}/demo/${file} "The demo's program, which a web page does not start.\n")
  else()
    get_filename_component(folder ${PAGE}/demo/${file} DIRECTORY)
    file(COPY ${DEMO}/${file} DESTINATION ${folder})
  endif()
  string(REPLACE "\\" "\\\\" file "${file}")
  string(REPLACE "\"" "\\\"" file "${file}")
  list(APPEND names "\"${file}\"")
endforeach()
list(JOIN names ",\n" names)
file(WRITE ${PAGE}/demo.json "[\n${names}\n]\n")

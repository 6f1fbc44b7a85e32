# SPDX-License-Identifier: GPL-2.0-or-later
# vkstrt for a browser: the same program on the page's own file system
# (MEMFS, the player's home kept in IndexedDB by IDBFS), started by the
# page's script with the arguments it chooses, its window the page's canvas;
# into build-web/page/ beside the page's files (web/).
# Its front-ends: the others (the frontend library, which has no window
# module's loader in this build), and the page's own (src/frontend/page),
# whose loader finds the page.
vk_sources(vk_page_frontend_sources src/frontend/page)
add_library(page_frontend STATIC ${vk_page_frontend_sources})
find_library(VK_MINIZIP minizip REQUIRED)  # the add-ons a page opens from a .zip
target_link_libraries(page_frontend PUBLIC frontend ${VK_MINIZIP} ZLIB::ZLIB)
add_executable(vkstrt_page src/app/main.cpp)
target_link_libraries(vkstrt_page PRIVATE launcher page_frontend app_options)
set_target_properties(vkstrt_page PROPERTIES OUTPUT_NAME vkstrt
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_options(vkstrt_page PRIVATE -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
                    -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS
                    -sEXPORTED_FUNCTIONS=_main,_vk_unpack_addon -lidbfs.js
                    --js-library=${CMAKE_SOURCE_DIR}/src/frontend/page/page_sleep.js
                    -sASYNCIFY_IMPORTS=vk_page_sleep)
file(GLOB vk_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js)
foreach(file IN LISTS vk_page_files)
  get_filename_component(name ${file} NAME)
  add_custom_command(TARGET vkstrt_page POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${CMAKE_BINARY_DIR}/page/${name})
endforeach()
# The demo that ships with the page (VK_WEB_DEMO: a Linux build's demo
# folder, as `make web` gives it).
if(VK_WEB_DEMO)
  add_custom_target(page_demo ALL
                    COMMAND ${CMAKE_COMMAND} -DDEMO=${VK_WEB_DEMO} -DPAGE=${CMAKE_BINARY_DIR}/page
                            -P ${CMAKE_SOURCE_DIR}/cmake/web_demo.cmake
                    COMMENT "Putting the demo beside the page" VERBATIM)
endif()

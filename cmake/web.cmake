# SPDX-License-Identifier: GPL-2.0-or-later
# The web build (Emscripten, `make web`): what its targets are compiled and
# linked with. The launcher throws and catches (a program's end, a stop), so
# exceptions are on; it blocks, so Asyncify turns its waits into returns to
# the event loop and back.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sASYNCIFY=1 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576
                 --js-library=${CMAKE_SOURCE_DIR}/src/platform/host/fsync_web.js)
# The libraries that scripts/build-web-deps.sh built (zlib, libpng, giflib,
# googletest), found as the other hosts find theirs.
list(APPEND CMAKE_PREFIX_PATH ${VK_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${VK_WEB_DEPS})

# A program that runs under Node on the host's own files (NODERAWFS): the
# headless vkstrt, the test suites. Each is one .js file (SINGLE_FILE), which
# Debian's Node runs where a separate .wasm it would not load.
function(vk_node_program target)
  target_link_options(${target} PRIVATE -sEXIT_RUNTIME=1 -sNODERAWFS=1 -sSINGLE_FILE=1)
endfunction()

# Node alone runs them: emcmake also gives it a flag for WebAssembly threads,
# which these programs do not use and which CTest's test discovery would
# take for a part of Node's path.
find_program(VK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VK_NODE} CACHE FILEPATH "Runs the web build's programs" FORCE)

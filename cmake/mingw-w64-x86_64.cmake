# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds vkstrt for 64-bit Windows with Debian's MinGW-w64. The POSIX
# threads compilers: the win32-threads ones of GCC 12 lack std::thread.
# VK_WINDOWS_DEPS names the prefix that scripts/build-windows-deps.sh fills
# with SDL2, libpng, zlib and googletest built for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT VK_WINDOWS_DEPS)
  set(VK_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps/prefix)
endif()
set(VK_WINDOWS_DEPS ${VK_WINDOWS_DEPS} CACHE PATH "Prefix of the libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${VK_WINDOWS_DEPS})
set(CMAKE_PREFIX_PATH ${VK_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads only the prefix's own .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${VK_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The compiler's own runtime (libgcc, libstdc++, winpthread) goes into each
# program and module, so that none of its DLLs needs shipping. Libraries
# named by full path (SDL2's import library) stay as they are.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs built here run under Wine, in a prefix of the build folder's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
                                  ${CMAKE_BINARY_DIR}/wine)

# SPDX-License-Identifier: GPL-2.0-or-later
# The version that `--version` of every program prints, from project(VERSION):
# a program links vk_version and includes "vk_version.h".
configure_file(${CMAKE_CURRENT_LIST_DIR}/vk_version.h.in ${CMAKE_BINARY_DIR}/generated/vk_version.h
               @ONLY)
add_library(vk_version INTERFACE)
target_include_directories(vk_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The strip of `cmake --install --strip` and of the package: as Debian strips
# what it ships, without the compiler's and linker's notes besides.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"

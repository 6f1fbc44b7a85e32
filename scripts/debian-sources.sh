#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the scripts that build the libraries of another host's build
# from Debian's own source packages (build-windows-deps.sh,
# build-web-deps.sh). They set `deps` (the folder of the sources and of the
# private apt state) and `log` first.

# Runs a step quietly; shows its output when it fails.
quiet() {
  local out
  out=$(mktemp)
  if ! "$@" >"$out" 2>&1; then
    tail -40 "$out" >&2
    rm -f "$out"
    log "failed: $*"
    exit 1
  fi
  rm -f "$out"
}

apt_private() {
  apt-get -o Dir::Etc::sourcelist="$deps/apt/sources.list" -o Dir::Etc::sourceparts=- \
    -o Dir::State::Lists="$deps/apt/lists" -o Dir::Cache="$deps/apt/cache" \
    -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User=root "$@"
}

# The mirror and suites this machine's own apt uses, as source lines.
write_source_list() {
  mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm bookworm-updates main"
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main"
  } >"$deps/apt/sources.list"
}

# Fetches and unpacks Debian's source package $1 into deps/src, in the
# version of the machine's installed binary package $2; prints its folder.
fetch_source() {
  local package=$1 version
  version=$(dpkg-query -W -f='${Version}' "$2")
  local found
  found=$(find "$deps/src/$package" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1)
  if [ -z "$found" ]; then
    if [ ! -f "$deps/apt/updated" ]; then
      write_source_list
      quiet apt_private update
      touch "$deps/apt/updated"
    fi
    rm -rf "$deps/src/$package"
    mkdir -p "$deps/src/$package"
    # The installed version, or, once the mirror has dropped that revision,
    # the one of Debian 12's own suite (the same upstream release).
    (cd "$deps/src/$package" &&
       { apt_private source "$package=$version" >/dev/null 2>&1 ||
           quiet apt_private source "$package/bookworm"; })
    found=$(find "$deps/src/$package" -mindepth 1 -maxdepth 1 -type d | head -1)
  fi
  [ -n "$found" ] || exit 1
  echo "$found"
}


# SPDX-License-Identifier: GPL-2.0-or-later
# The two commands of the README, `make run` (for players) and `make test`
# (for developers), and the other builds. Each installs the packages it needs
# that are missing (scripts/install-deps.sh), configures and builds first.
#
#   make run       the demo: builds only what it runs, in $(RUN_BUILD)
#   make install   installs that build into $(PREFIX) (default /usr/local)
#   make package   a Debian package of that build: $(RUN_BUILD)/vkstrt_*.deb
#   make test      builds everything in $(BUILD) and runs every test
#   make fuzz      make bench   see below
#   make windows   make test-windows   make windows-zip   make windows-installer
#                  the Windows version: its build, tests, zip and installer
#   make web       make test-web
#                  the web build (Emscripten) and its comparison with Linux
BUILD ?= build
RUN_BUILD ?= build-run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

# The builds' own make calls print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run-build run install package test bench fuzz clean \
	windows test-windows windows-zip windows-installer web test-web

all: build

# The players' build: vkstrt, its window, the demo, the tools, no test.
run-build:
	@scripts/install-deps.sh build
	@cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_BUILD_TESTS=OFF \
		$(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RUN_BUILD) -j$(JOBS)

run: run-build
	@scripts/run-demo.sh $(RUN_BUILD)

install: run-build
	@cmake --install $(RUN_BUILD) --prefix $(PREFIX)

package: run-build
	@cd $(RUN_BUILD) && cpack -G DEB

# The developers' build: everything, tests included.
deps:
	@scripts/install-deps.sh build test

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure --progress -j$(JOBS)

# Each reader of outside input under libFuzzer for FUZZ_SECONDS (default 60),
# in a build of its own made with clang and the sanitizers.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps.sh build fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVK_FUZZ=ON -DVK_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh $(FUZZ_BUILD)

# The speed measurements in a Release build of their own; each figure is
# printed next to its target and the table left in $(BENCH_BUILD)/benchmarks.md.
BENCH_BUILD ?= build-bench
bench:
	@scripts/install-deps.sh build bench
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_BENCH=ON \
		-DVK_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS) --target vkstrt vkstrt_window demo vkbench tick_fidelity
	@bench/run.sh $(BENCH_BUILD)

# The 64-bit Windows version, cross-built with MinGW-w64 in $(WINDOWS_BUILD)
# (its libraries built there once), its tests run under Wine, and its zip.
WINDOWS_BUILD ?= build-windows
windows:
	@scripts/install-deps.sh windows
	@scripts/build-windows-deps.sh $(WINDOWS_BUILD)
	@cmake -S . -B $(WINDOWS_BUILD) --toolchain cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_WINDOWS_DEPS=$(abspath $(WINDOWS_BUILD))/deps/prefix \
		$(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j$(JOBS)

# Then the same input scripts on the Linux build's vkstrt and the Windows
# one, whose outputs must be the same bytes, and the programs as Windows
# shows them (subsystem, icon, version, manifest, console, help).
test-windows: windows build
	@scripts/test-windows.sh $(WINDOWS_BUILD) $(JOBS)
	@scripts/compare-windows.sh $(BUILD) $(WINDOWS_BUILD)
	@scripts/check-windows-programs.sh $(WINDOWS_BUILD)

# The web build (Emscripten) in $(WEB_BUILD), its libraries built there once:
# vkstrt and the test suites, which run under Node on the host's files
# (Debian's Node loads a program only when its WebAssembly is inside its .js),
# and the page, $(WEB_BUILD)/page/, with the players' build's demo beside it.
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: run-build
	@scripts/install-deps.sh web
	@$(WEB_ENV) scripts/build-web-deps.sh $(WEB_BUILD)
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DVK_WEB_DEPS=$(abspath $(WEB_BUILD))/deps/prefix \
		-DVK_WEB_DEMO=$(abspath $(RUN_BUILD))/install/demo $(CMAKE_FLAGS) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# The suites that need no process, module or thread, under Node; then the
# demo's tours on the Linux build and the web one: the same bytes.
test-web: web build
	@$(WEB_ENV) ctest --test-dir $(WEB_BUILD) --output-on-failure -j$(JOBS)
	@scripts/compare-web.sh $(BUILD) $(WEB_BUILD)

windows-zip: windows
	@scripts/windows-zip.sh $(WINDOWS_BUILD)

# The installer (NSIS) of the zip's files, then tried under Wine: installed,
# the demo played as the Linux build plays it, uninstalled without a trace.
windows-installer: windows-zip build
	@scripts/windows-installer.sh $(WINDOWS_BUILD)
	@scripts/check-windows-installer.sh $(WINDOWS_BUILD) $(BUILD)

clean:
	rm -rf $(BUILD) $(RUN_BUILD)

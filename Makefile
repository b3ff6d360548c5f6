# Builds natively (portable logic, unit tests, tools), with sanitizers, and for Windows with mingw-w64
# (i686: the program users run; x86_64 from the same sources). Tests run under Wine on a private Xvfb.
JOBS   ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CMAKE  := cmake
NATIVE := build/native
ASAN   := build/asan
WIN32  := build/i686
WIN64  := build/x86_64
FUZZ   := build/fuzz
# The toolchain file of build $(1) for mingw-w64's $(2), given only when the build is first
# configured: CMake reads it then, and warns that it was not used when it is given again.
toolchain = $(if $(wildcard $(1)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$(2).cmake)
# ON: compiler warnings are errors (CI sets it).
WERROR ?= OFF
# Total seconds of `make fuzz`, shared among its targets (see tests/fuzz/run.sh).
FUZZ_SECONDS ?= 180

.PHONY: all deps native asan win32 win64 format test run screenshot screenshots bench soak dist fuzz clean

all: native asan win32 win64

deps:
	@tools/setup.sh

native: deps
	$(CMAKE) -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release -DMORVANE_WERROR=$(WERROR) >/dev/null
	$(CMAKE) --build $(NATIVE) -j$(JOBS)

asan: deps
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_WERROR=$(WERROR) >/dev/null
	$(CMAKE) --build $(ASAN) -j$(JOBS)

win32: deps
	$(CMAKE) -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release $(call toolchain,$(WIN32),i686) -DMORVANE_WERROR=$(WERROR) >/dev/null
	$(CMAKE) --build $(WIN32) -j$(JOBS)

win64: deps
	$(CMAKE) -S . -B $(WIN64) -DCMAKE_BUILD_TYPE=Release $(call toolchain,$(WIN64),x86_64) -DMORVANE_WERROR=$(WERROR) >/dev/null
	$(CMAKE) --build $(WIN64) -j$(JOBS)

# The 32- and the 64-bit build's Windows suites run side by side, each its own Wine prefixes and
# displays; the 64-bit one's output is shown after the 32-bit one's.
test: all format
	ctest --test-dir $(NATIVE) --output-on-failure
	ctest --test-dir $(ASAN) --output-on-failure
	@(ctest --test-dir $(WIN64) --output-on-failure -j2 > $(WIN64)/ctest.log 2>&1; \
	  echo $$? > $(WIN64)/ctest.rc) & \
	ctest --test-dir $(WIN32) --output-on-failure -j3; rc=$$?; wait; \
	echo "--- the x86_64 build's suites"; cat $(WIN64)/ctest.log; \
	[ $$rc -eq 0 ] && [ "$$(cat $(WIN64)/ctest.rc)" = 0 ]

# Every C and C++ source as .clang-format lays it out.
format: deps
	@tools/check_format.sh

# Only the program and its closing helper are built; see tools/run.sh.
run: deps
	$(CMAKE) -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release $(call toolchain,$(WIN32),i686) >/dev/null
	$(CMAKE) --build $(WIN32) -j$(JOBS) --target morvane morvane-close
	@tools/run.sh $(WIN32)/morvane.exe $(WIN32)/morvane-close.exe

# While `make run` shows Morvane on a private display: that display into build/screenshot.png.
screenshot:
	@tools/run.sh --screenshot

# The read-me's pictures in docs/screenshots, taken under Wine on a private display (see
# tools/make_screenshots.sh). Not part of `make test`.
screenshots:
	@tools/setup.sh screenshots
	$(CMAKE) -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release $(call toolchain,$(WIN32),i686) >/dev/null
	$(CMAKE) --build $(WIN32) -j$(JOBS) --target screenshots

bench: native win32
	$(NATIVE)/native_bench
	$(NATIVE)/native_dirtree_bench
	tests/wine-run.sh --shell bench/run_win_bench.sh $(WIN32)/launch_bench.exe $(WIN32)/morvane.exe $(WIN32)/launch_reference.exe
	tests/wine-run.sh --shell bench/run_win_bench.sh $(WIN32)/win_bench.exe
	MORVANE_DPI=144 tests/wine-run.sh --shell bench/run_win_bench.sh $(WIN32)/win_bench.exe --strip
	MORVANE_DPI=192 tests/wine-run.sh --shell bench/run_win_bench.sh $(WIN32)/win_bench.exe --strip
	bench/dpi_working_set.sh $(WIN32)/launch_bench.exe $(WIN32)/morvane.exe
	tests/wine-run.sh $(WIN32)/win_dirtree_bench.exe
	@tools/size_report.sh $(WIN32)

# The long run: 100,000 ticks and 1,000 showings of each window, with the resources it ends with.
soak: win32
	tests/wine-run.sh --shell bench/run_win_bench.sh $(WIN32)/win_bench.exe --soak

# The zip for Windows users (build/morvane-VERSION.zip): only the programs it holds are built.
dist: deps
	$(CMAKE) -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release $(call toolchain,$(WIN32),i686) >/dev/null
	$(CMAKE) --build $(WIN32) -j$(JOBS) --target morvane morvane-scheme
	$(CMAKE) -S . -B $(WIN64) -DCMAKE_BUILD_TYPE=Release $(call toolchain,$(WIN64),x86_64) >/dev/null
	$(CMAKE) --build $(WIN64) -j$(JOBS) --target morvane
	@tools/make_dist.sh build $(WIN32) $(WIN64)

# libFuzzer targets built with clang in their own folder, run for FUZZ_SECONDS in all; fails on any
# finding. Not part of `make test`.
fuzz:
	@tools/setup.sh fuzz
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_FUZZ=ON >/dev/null
	$(CMAKE) --build $(FUZZ) -j$(JOBS)
	tests/fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

clean:
	rm -rf build

# Builds natively (portable logic, unit tests, tools), with sanitizers, and for Windows with mingw-w64
# (i686: the program users run; x86_64 from the same sources). Tests run under Wine on a private Xvfb.
JOBS   ?= $(shell nproc)
CMAKE  := cmake
NATIVE := build/native
ASAN   := build/asan
WIN32  := build/i686
WIN64  := build/x86_64

.PHONY: all deps native asan win32 win64 test run bench clean

all: native asan win32 win64

deps:
	@tools/setup.sh

native: deps
	$(CMAKE) -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(CMAKE) --build $(NATIVE) -j$(JOBS)

asan: deps
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON >/dev/null
	$(CMAKE) --build $(ASAN) -j$(JOBS)

win32: deps
	$(CMAKE) -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
	$(CMAKE) --build $(WIN32) -j$(JOBS)

win64: deps
	$(CMAKE) -S . -B $(WIN64) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake >/dev/null
	$(CMAKE) --build $(WIN64) -j$(JOBS)

test: all
	ctest --test-dir $(NATIVE) --output-on-failure
	ctest --test-dir $(ASAN) --output-on-failure
	ctest --test-dir $(WIN32) --output-on-failure -j3

run: win32
	tools/run.sh $(WIN32)/morvane.exe

bench: native win32
	$(NATIVE)/native_bench
	tests/wine-run.sh --shell bench/run_win_bench.sh $(WIN32)/win_bench.exe

clean:
	rm -rf build

# A thin front over CMake. Every target first installs what is missing; each
# build folder is configured once, after that CMake re-runs itself as needed.
BUILD   := build
WIN     := $(BUILD)/win32
NATIVE  := $(BUILD)/native
BENCHB  := $(BUILD)/bench
JOBS    ?= $(shell nproc)
CTEST_J ?= $(JOBS)

# cmake --build runs make again below this one; keep its output to the build's own lines.
export MAKEFLAGS += --no-print-directory

.PHONY: all deps win32 native test test-native test-win32 fuzz bench demo clean

all: win32

deps:
	@scripts/install-deps

win32: deps
	@[ -f $(WIN)/CMakeCache.txt ] || cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DTALLIX_BENCH=ON >/dev/null
	@cmake --build $(WIN) -j$(JOBS)

native: deps
	@[ -f $(NATIVE)/CMakeCache.txt ] || cmake -S . -B $(NATIVE) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DTALLIX_SANITIZE=ON -DTALLIX_FUZZ=ON >/dev/null
	@cmake --build $(NATIVE) -j$(JOBS)

test: test-native test-win32

test-native: native
	cd $(NATIVE) && ctest --output-on-failure -j$(CTEST_J)

# Windows tests run under Wine, on a private X server for anything with a window.
test-win32: win32
	cd $(WIN) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j$(CTEST_J)

fuzz: native
	scripts/run-fuzzers $(NATIVE) long

bench: deps win32
	@[ -f $(BENCHB)/CMakeCache.txt ] || cmake -S . -B $(BENCHB) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DTALLIX_BENCH=ON >/dev/null
	@cmake --build $(BENCHB) -j$(JOBS)
	scripts/run-benchmarks $(BENCHB) $(WIN)

demo: win32
	scripts/demo $(WIN)

clean:
	rm -rf $(BUILD)

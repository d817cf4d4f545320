# A thin front over CMake. Every target first installs what is missing; each
# build folder is configured once, after that CMake re-runs itself as needed.
#
#   build/win32, build/win64            what ships: the DLL and the tools
#   build/win32-test, build/win64-test  the Windows tests, run on what ships
#   build/native                        the core under sanitizers, fuzzers
#   build/dist                          the Windows installer, the zip and their checksums
#   build/bench                         the native benchmarks
BUILD   := build
W32     := $(BUILD)/win32
W64     := $(BUILD)/win64
T32     := $(BUILD)/win32-test
T64     := $(BUILD)/win64-test
NATIVE  := $(BUILD)/native
BENCHB  := $(BUILD)/bench
DIST    := $(BUILD)/dist
JOBS    ?= $(shell nproc)
CTEST_J ?= $(JOBS)

# cmake --build runs make again below this one; keep its output to the build's own lines.
export MAKEFLAGS += --no-print-directory

# configure FOLDER ARGS...: configures FOLDER once.
configure = [ -f $(1)/CMakeCache.txt ] || cmake -S . -B $(1) $(2) >/dev/null
XCOMPILE32 := -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
XCOMPILE64 := -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
# Windows tests and benchmarks run under Wine, on a private X server for anything with a window.
XVFB    := xvfb-run -a -s "-screen 0 1280x1024x24"
# The maker's web address, a cache variable of both shipping folders: given
# here (make dist TALLIX_WEB_ADDRESS=https://...), it is set in both and stays.
set_web_address = $(if $(TALLIX_WEB_ADDRESS),cmake -DTALLIX_WEB_ADDRESS='$(TALLIX_WEB_ADDRESS)' $(1) >/dev/null,:)

.PHONY: all deps win32 win64 win32-test win64-test native test test-native test-win32 test-win64 \
        fuzz bench demo installer dist clean stress

all: win32 win64

deps:
	@scripts/install-deps

win32: deps
	@$(call configure,$(W32),$(XCOMPILE32) -DTALLIX_THREAD_MODEL=win32)
	@$(call set_web_address,$(W32))
	@cmake --build $(W32) -j$(JOBS)

win64: deps
	@$(call configure,$(W64),$(XCOMPILE64) -DTALLIX_THREAD_MODEL=win32)
	@$(call set_web_address,$(W64))
	@cmake --build $(W64) -j$(JOBS)

# The installer tests build a setup program, which carries both DLLs.
win32-test: win32 win64
	@$(call configure,$(T32),$(XCOMPILE32) -DTALLIX_THREAD_MODEL=posix -DTALLIX_BENCH=ON \
	  -DTALLIX_SHIPPED_DIR=$(abspath $(W32)))
	@cmake --build $(T32) -j$(JOBS)

win64-test: win64 win32
	@$(call configure,$(T64),$(XCOMPILE64) -DTALLIX_THREAD_MODEL=posix -DTALLIX_BENCH=ON \
	  -DTALLIX_SHIPPED_DIR=$(abspath $(W64)) -DTALLIX_SHIPPED32_DIR=$(abspath $(W32)))
	@cmake --build $(T64) -j$(JOBS)

native: deps
	@$(call configure,$(NATIVE),-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DTALLIX_SANITIZE=ON -DTALLIX_FUZZ=ON)
	@cmake --build $(NATIVE) -j$(JOBS)

# Every stage runs, also after one has failed; then each stage's result, and
# a failed status when any stage failed (scripts/run-test-stages).
TEST_STAGES := native win32 win64
test:
	@MAKE="$(MAKE)" scripts/run-test-stages $(BUILD)/test-logs $(TEST_STAGES)

# The unit tests' result first; the fuzzers' short runs after it.
test-native: native
	cd $(NATIVE) && { status=0; ctest --output-on-failure -j$(CTEST_J) -LE fuzz || status=1; \
	  ctest --output-on-failure -j$(CTEST_J) -L fuzz || status=1; exit $$status; }

# One test run at a time in a Windows build folder (scripts/one-test-run).
test-win32: win32-test
	cd $(T32) && $(CURDIR)/scripts/one-test-run . $(XVFB) ctest --output-on-failure -j$(CTEST_J)

test-win64: win64-test
	cd $(T64) && $(CURDIR)/scripts/one-test-run . $(XVFB) ctest --output-on-failure -j$(CTEST_J)

# make stress STAGE=win32 TESTS=stats N=50: one stage's tests (or those whose
# names match TESTS, a ctest -R pattern) N times under load, one busy process
# per core beside them; then each test's failures with their output
# (scripts/stress, logs in the build folder's stress-logs/).
STAGE ?= win32
N     ?= 20
TESTS ?=
STRESS_BUILD_native := $(NATIVE)
STRESS_BUILD_win32  := $(T32)
STRESS_BUILD_win64  := $(T64)
STRESS_BUILD = $(or $(STRESS_BUILD_$(STAGE)),$(error STAGE must be native, win32 or win64))
# TESTS reaches the script through the environment, as written: no quote or
# $ in it meets make's expansion or the shell's.
stress: export STRESS_TESTS = $(value TESTS)
stress: $(if $(filter native,$(STAGE)),native,$(STAGE)-test)
	@$(if $(filter native,$(STAGE)),,scripts/one-test-run $(STRESS_BUILD) $(XVFB)) scripts/stress $(STRESS_BUILD) $(N) "$$STRESS_TESTS" $(CTEST_J)

fuzz: native
	scripts/run-fuzzers $(NATIVE) long

bench: deps win32-test win64-test
	@$(call configure,$(BENCHB),-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DTALLIX_BENCH=ON)
	@cmake --build $(BENCHB) -j$(JOBS)
	$(XVFB) scripts/run-benchmarks $(BENCHB) win32:$(T32) win64:$(T64)

demo: all
	scripts/demo $(W32) $(W64)

# build/dist/tallix-setup-<version>.exe, with NSIS, from both shipping folders.
installer: all
	@installer/build-installer $(W32) $(W64) $(DIST)

# A release in build/dist: the setup program, the portable zip, SHA256SUMS.
# Signed with SIGN_CERT=cert.pem SIGN_KEY=key.pem, unsigned without.
dist: all
	@SIGN_CERT=$(SIGN_CERT) SIGN_KEY=$(SIGN_KEY) installer/build-dist $(W32) $(W64) $(DIST)

clean:
	rm -rf $(BUILD)

# Thin front end over the CMake presets.
#
#   WINDOWS=skip   make test leaves out the Windows suite (and does not ask
#                  for the mingw-w64 compiler and Wine)
#   WERROR=ON      compiler warnings are errors (CI)
.PHONY: all release tool windows dist demo bench deps fuzz test test-release test-asan e2e-tests clean

CONFIGURE := -DRAREDUZUVER_WERROR=$(or $(WERROR),OFF)
ifeq ($(WINDOWS),skip)
  WINDOWS_SUITE := OFF
  DEPS_OPTIONS := --without-windows
else
  WINDOWS_SUITE := ON
endif

all: release

# The tool and its tests.
release:
	cmake --preset release $(CONFIGURE) -DRAREDUZUVER_BUILD_TESTS=ON
	cmake --build --preset release

# The tool alone, build/release/rareduzuver: cmake, Ninja, a C++ compiler
# and the JSON headers are all it needs (installed here as root, else named).
tool:
	@scripts/install-deps --build
	cmake --preset release $(CONFIGURE) -DRAREDUZUVER_BUILD_TESTS=OFF
	cmake --build --preset release --target rareduzuver

# The Windows executable, build/windows/rareduzuver.exe.
windows:
	cmake --preset windows $(CONFIGURE)
	cmake --build --preset windows

# The zip for users: the executable and the README, in build/windows/dist.
dist: windows
	cpack --preset windows

# Every listing and both comparisons, on the bundled examples (key.lst is
# not installed here, so the key table, toolbar and keypad listings say so
# and use the built-in function list).
DEMO_RUNS := office.ses "office.ses branch.ses" office.key "office.key branch.key" legacy.key office.bar office.pad \
             "--table --diff office.ses branch.ses" "--table --diff office.key branch.key legacy.key"

demo: tool
	@cd examples && for run in $(DEMO_RUNS); do \
	  echo "================ rareduzuver $$run"; \
	  ../build/release/rareduzuver $$run; echo; \
	done

# The README's pictures of the office key table, keypad and toolbar
# (docs/pictures), drawn by headless Chromium from the tool's own pages.
.PHONY: pictures
pictures: release
	python3 tests/browser/check_pages.py --tool build/release/rareduzuver --examples examples --pictures docs/pictures
	for page in fleet_columns fleet_600; do python3 tests/browser/check_fleet.py --case $$page \
	    --tool build/release/rareduzuver --examples examples --out build/browser --pictures docs/pictures || exit 1; done

# Wall time, CPU time and peak memory against cat of the same files, and
# the instruction count where valgrind is installed; then --set and
# --restore of WINE_FILES profiles (1000) by the Windows executable under
# Wine against bench/change_floor.cpp, the least a program does for them.
bench: tool
	mkdir -p build/bench
	$(CXX) -std=c++20 -O2 -static -o build/bench/pair_runner bench/pair_runner.cpp
	python3 bench/bench.py build/release/rareduzuver build/bench/pair_runner --pairs $(or $(PAIRS),200) \
	    --write docs/benchmarks.md
	@if command -v x86_64-w64-mingw32-g++ >/dev/null && command -v wine >/dev/null; then \
	  $(MAKE) windows && \
	  x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -o build/bench/change_floor.exe bench/change_floor.cpp && \
	  python3 bench/wine_change.py build/windows/rareduzuver.exe build/bench/change_floor.exe \
	      build/release/rareduzuver --files $(or $(WINE_FILES),1000) --write docs/benchmarks.md; \
	else echo "Changes under Wine not measured: x86_64-w64-mingw32-g++ or wine is not installed"; fi

# What the tests need (scripts/install-deps): installed here when running
# as root, else named with the command that installs it.
deps:
	@scripts/install-deps --test $(DEPS_OPTIONS)

# The native suites (release, then debug-asan) and, unless WINDOWS=skip, the
# Windows suite: the end-to-end tests once more against the .exe under
# Wine, run by the release ctest as the tests "windows.*".
test: test-release test-asan
ifeq ($(WINDOWS),skip)
	@echo "Windows suite SKIPPED (WINDOWS=skip)"
endif

test-release: deps
ifneq ($(WINDOWS),skip)
	$(MAKE) windows
endif
	cmake --preset release $(CONFIGURE) -DRAREDUZUVER_BUILD_TESTS=ON -DRAREDUZUVER_WINDOWS_SUITE=$(WINDOWS_SUITE)
	cmake --build --preset release
	ctest --preset release

# The end-to-end tests only start the tool: they are built once, in the
# release tree, and the sanitizers' tree runs them against its own tool.
e2e-tests:
	cmake --preset release $(CONFIGURE) -DRAREDUZUVER_BUILD_TESTS=ON
	cmake --build --preset release --target e2e_tests

test-asan: deps e2e-tests
	cmake --preset debug-asan $(CONFIGURE) -DRAREDUZUVER_BUILD_TESTS=ON
	cmake --build --preset debug-asan
	ctest --preset debug-asan

# A bounded fuzzing run of every target, FUZZ_SECONDS each (default 60), with
# clang's libFuzzer and sanitizers.
fuzz:
	@scripts/install-deps --test --without-windows
	cmake --preset fuzz $(CONFIGURE) -DRAREDUZUVER_FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60)
	cmake --build --preset fuzz
	ctest --preset fuzz

clean:
	rm -rf build

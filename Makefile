# Thin wrapper over the CMake presets. Every target first runs scripts/setup, which installs
# missing Debian packages and otherwise does nothing.
JOBS ?= $(shell nproc)
PRESET ?= debug

.PHONY: all setup build test test-slow bench run screenshots asan tsan format format-check clean

all: build

setup:
	@scripts/setup

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) -- --no-print-directory

test: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) -- --no-print-directory
	@ctest --preset $(PRESET) -j $(JOBS)

# Scenario tests that play whole missions; kept out of `make test` so it stays fast.
test-slow: setup
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS) -- --no-print-directory
	@ctest --preset slow -j $(JOBS)

# The README's pictures: a scripted run from a fresh store, drawn offscreen under the same private
# display as the tests; the last frame (the shop) is the command's own output.
screenshots: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target sniper -- --no-print-directory
	@rm -rf build/screenshot-data
	@tests/frontend/run-with-display.sh build/release/app/sniper --data-dir build/screenshot-data \
		screenshot docs/screenshots/scenario.json $(CURDIR)/docs/screenshots/shop.png

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) -- --no-print-directory
	@scripts/run-benchmarks build/release/bench

run: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target sniper -- --no-print-directory
	@build/release/app/sniper $(ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check: setup
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	@rm -rf build

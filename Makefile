# Thin wrapper over the CMake presets. Every target first runs scripts/setup, which installs
# missing Debian packages and otherwise does nothing.
JOBS ?= $(shell nproc)
PRESET ?= debug
# Warnings are errors in CI and in the debug preset, where developers see them; the release build
# a player makes with `make run` only warns, so a newer compiler's new warning cannot stop it.
CONFIGURE = cmake --preset $(1) $(if $(CI),-DSNIPER_WERROR=ON) >/dev/null

.PHONY: all setup build test test-slow soak fuzz bench run screenshots balance asan tsan format format-check clean

all: build

setup:
	@scripts/setup

build: setup
	@$(call CONFIGURE,$(PRESET))
	@cmake --build --preset $(PRESET) -j $(JOBS) -- --no-print-directory

# TARGETS: build only these before testing (CI's release run needs the program alone).
test: setup
	@$(call CONFIGURE,$(PRESET))
	@cmake --build --preset $(PRESET) -j $(JOBS) $(if $(TARGETS),--target $(TARGETS)) -- --no-print-directory
	@ctest --preset $(PRESET) -j $(JOBS)

# Scenario tests that play whole missions; kept out of `make test` so it stays fast.
test-slow: setup
	@$(call CONFIGURE,debug)
	@cmake --build --preset debug -j $(JOBS) -- --no-print-directory
	@ctest --preset slow -j $(JOBS)

# A thousand missions in one run: every one finished, memory flat, the event log bounded (not in CI).
soak: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target sniper -- --no-print-directory
	@scripts/soak 1000

# Every fuzz program at once for FUZZ_SECONDS each (clang 14, libFuzzer, address sanitizer; see
# fuzz/README.md).
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_all -- --no-print-directory
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

# The README's pictures: a scripted run from a fresh store, drawn offscreen (under a private Xvfb
# when there is no display).
screenshots: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target sniper -- --no-print-directory
	@build/release/app/sniper run docs/screenshots/scenario.json

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

bench: setup
	@$(call CONFIGURE,release)
	@cmake --build --preset release -j $(JOBS) -- --no-print-directory
	@scripts/run-benchmarks build/release/bench

# The campaign's balance report in docs/balance/, played by the bot at each skill.
balance: setup
	@$(call CONFIGURE,release)
	@cmake --build --preset release -j $(JOBS) --target sniper -- --no-print-directory
	@scripts/balance-report build/release/app/sniper

run: setup
	@$(call CONFIGURE,release)
	@cmake --build --preset release -j $(JOBS) --target sniper -- --no-print-directory
	@build/release/app/sniper $(ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check: setup
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	@rm -rf build

# The two commands a newcomer needs: `make play` and `make test`. Each installs what is
# missing, configures, builds and runs.
.PHONY: all deps build test soak sim soak-long balance fuzz play cli web web-build e2e bench web-bench asan asan-test asan-unit format format-check clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

deps:
	@tools/install-deps

build: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

test: build
	@ctest --preset debug -j $(JOBS)
	@$(MAKE) --no-print-directory asan-unit
	@$(MAKE) --no-print-directory soak
	@$(MAKE) --no-print-directory sim
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=40
	@$(MAKE) --no-print-directory e2e
	@$(MAKE) --no-print-directory format-check

# Every shipped level played headless under the address and undefined-behaviour sanitizers:
# no crash, no unplayable move, no broken invariant.
soak: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target tenfold-cli
	@tools/soak build-asan/bin/tenfold-cli 10 random

# Every shipped level, 120 games each with both policies: no game may freeze or leave a stack
# busy, and the greedy policy must win each level in some of its games. Then the difficulty
# curve: each level's greedy win rate over 100 fixed seeds lies in its declared band, the solver
# wins at least 9 of 10 fixed deals of every level (the short form of the fairness check `make
# balance` makes over 100 deals), and nine in ten of a month of daily levels do both.
sim: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tenfold-cli curve_tests
	@tools/soak build-release/bin/tenfold-cli 120 random --chunks 2
	@tools/soak build-release/bin/tenfold-cli 120 greedy --chunks 2 --need-wins
	@ctest --test-dir build-release -L curve -j $(JOBS) --output-on-failure

# The long soak: 1,250 games per level and policy (250,000 with 100 levels) on every core, seeded
# apart from the games of `make sim`. Zero stuck games, dead stacks and broken invariants. Then
# 100 more games per level and policy whose level is captured at every rest, restored and played
# on: each ends as the whole game. Then a year of daily levels: every one passes the checker,
# and nine in ten lie in the normal band by the greedy player and are solver-fair.
soak-long: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tenfold-cli
	@r=0; \
	tools/soak build-release/bin/tenfold-cli 1250 random --chunks 8 --seed-base 1000000 || r=1; \
	tools/soak build-release/bin/tenfold-cli 1250 greedy --chunks 8 --seed-base 1000000 || r=1; \
	tools/roundtrip-soak build-release/bin/tenfold-cli 100 --seed-base 1000000 || r=1; \
	build-release/bin/tenfold-cli generate --daily 2027-01-01 --days 365 --jobs $(JOBS) || r=1; \
	exit $$r

# The balance table of every level and the curve in docs/difficulty.png (500 games a level with
# the greedy and random players, 50 with lookahead, the solver on 100 deals; every core). Fails
# when the solver wins fewer than 90% of a level's deals. Each level's star thresholds are set
# from the measured play into content/levels.json.
balance: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tenfold-cli
	@build-release/bin/tenfold-cli balance --games 500 --jobs $(JOBS) --plot docs/difficulty.png \
		--write-stars content/levels.json

# The save, content and scenario readers fed mutated files under the sanitizers, starting from the
# corpus in fuzz/corpus (new finds go to build-fuzz/corpus, a crashing input to build-fuzz/).
# `make test` runs it briefly; run it longer by hand: make fuzz FUZZ_SECONDS=3600.
# Inputs may be twice as long as the largest shipped content file (and never shorter than 64 KiB),
# so that a whole levels.json and more is fed to its reader.
FUZZ_SECONDS ?= 600
FUZZ_MAX_LEN ?= $(shell for f in content/*.json; do wc -c < $$f; done | sort -n | tail -n 1 | awk '{ n = 2 * $$1 + 1; print (n < 65536 ? 65536 : n) }')
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_readers
	@mkdir -p build-fuzz/corpus
	@build-fuzz/bin/fuzz_readers -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -timeout=60 -rss_limit_mb=2048 \
		-artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus 2>build-fuzz/fuzz.log \
		&& tail -n 1 build-fuzz/fuzz.log \
		|| { tail -n 60 build-fuzz/fuzz.log; echo "fuzz: a reader failed; the input is in build-fuzz/"; exit 1; }

# The game alone, in a release build (its debug keys off). Without a display the game says so in
# one line and the headless demo plays instead.
play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tenfold
	@./build-release/bin/tenfold
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build-release/bin/tenfold --headless-demo; fi

# The command-line tool alone, in a release build: build-release/bin/tenfold-cli (check, scenario,
# sim, roundtrip, sound, balance, solve, generate).
cli: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tenfold-cli

# The web version: built with Emscripten (size first) and served on 127.0.0.1; the address is
# printed. PORT=n picks the port.
web: web-build
	@tools/serve-web build-web/site $(if $(PORT),--port $(PORT))

web-build: deps
	@tools/build-web --jobs $(JOBS)

# The browser tests: the web build in headless Chromium at a phone's size, played by touch, with
# its size budget. Each file has its own server and browser, and up to JOBS files run at once,
# the longest first; the minute-long update test has a file of its own, so nothing waits behind it.
E2E_FILES = tests/e2e/update.test.js tests/e2e/web-level.test.js tests/e2e/web-drag.test.js tests/e2e/storage.test.js \
	tests/e2e/web-sound.test.js tests/e2e/web-frames.test.js tests/e2e/web.test.js tests/e2e/fill.test.js \
	tests/e2e/resume.test.js tests/e2e/hint.test.js tests/e2e/daily.test.js
e2e: web-build
	@node --test --test-concurrency=$(JOBS) $(E2E_FILES)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build-release/bin/bench_*; do echo "== $$b"; $$b; done
	@$(MAKE) --no-print-directory web-bench

# The web build in headless Chromium: its cold first frame against a floor page, and its frame
# work while pieces merge with the CPU throttled 1x, 4x and 6x.
web-bench: deps
	@tools/build-web --jobs $(JOBS) --floor
	@echo "== web"; node bench/web/web-bench.js

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

asan-test: asan
	@ctest --preset asan -j $(JOBS)

# The unit and scenario tests under the sanitizers; the render tests draw through Mesa, which is
# not built for them, and run in the debug build only.
asan-unit: asan
	@ctest --preset asan-unit -j $(JOBS)

# The tree follows .clang-format.
format-check:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format --dry-run --Werror

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build build-release build-asan build-fuzz build-web

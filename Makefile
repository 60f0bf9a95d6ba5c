# The two commands a newcomer needs: `make play` and `make test`. Each installs what is
# missing, configures, builds and runs.
.PHONY: all deps build test soak play bench asan asan-test format clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

deps:
	@tools/install-deps

build: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

test: build
	@ctest --preset debug -j $(JOBS)
	@$(MAKE) --no-print-directory soak

# Every shipped level played headless under the address and undefined-behaviour sanitizers:
# no crash, no unplayable move, no broken invariant.
soak: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target tenfold-cli
	@tools/soak build-asan/bin/tenfold-cli 10 random

# Without a display the game says so and the headless demo plays instead.
play: build
	@./build/bin/tenfold
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./build/bin/tenfold --headless-demo; fi

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build-release/bin/bench_*; do echo "== $$b"; $$b; done

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

asan-test: asan
	@ctest --preset asan -j $(JOBS)

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build build-release build-asan

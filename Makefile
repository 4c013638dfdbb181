# The README's two commands, over the CMake presets.
.PHONY: play test test-asan fuzz build deps

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

build-%: deps
	@cmake --preset $* >/dev/null
	@cmake --build --preset $* -j $(JOBS)

# The game in its window, from scene 0; ARGS passes more, e.g. ARGS="--scene 1".
play: build-default
	@build/default/laneshift $(ARGS)

test: build-default
	@ctest --preset default -j $(JOBS)

test-asan: build-asan
	@ctest --preset asan -j $(JOBS)

# The libFuzzer targets, built with clang; scripts/fuzz runs them.
fuzz: build-fuzz

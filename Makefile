# The README's two commands, over the CMake presets.
.PHONY: play test test-asan build deps

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

build-%: deps
	@cmake --preset $* >/dev/null
	@cmake --build --preset $* -j $(JOBS)

# Until the window exists, play the headless game and print its report.
play: build-default
	@build/default/laneshift --headless --seconds 30 --report

test: build-default
	@ctest --preset default -j $(JOBS)

test-asan: build-asan
	@ctest --preset asan -j $(JOBS)

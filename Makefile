# The README's two commands, over the CMake presets.
.PHONY: play test test-asan build deps

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

build-%: deps
	@cmake --preset $* >/dev/null
	@cmake --build --preset $* -j $(JOBS)

play: build-default
	@if [ -x build/default/laneshift ]; then build/default/laneshift; \
	else echo "Laneshift is built; the playable game comes in a later version."; fi

test: build-default
	@ctest --preset default -j $(JOBS)

test-asan: build-asan
	@ctest --preset asan -j $(JOBS)

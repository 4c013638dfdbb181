# The README's two commands, over the CMake presets.
.PHONY: play test test-asan fuzz build deps web serve-web test-web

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

# The browser build into build/web/: the libraries for WebAssembly from Debian's sources (cached
# under ~/.cache/laneshift), then the game's page and its headless runner for node.
web:
	@prefix=$$(JOBS=$(JOBS) scripts/web-deps) && \
	  LANESHIFT_WASM_PREFIX=$$prefix cmake --preset web >/dev/null && \
	  cmake --build --preset web -j $(JOBS)

# The page on port 8080 of every address of this machine, for a browser here or a phone nearby.
serve-web: web
	@node scripts/serve-web build/web 8080

# The headless runner against the native one, then the page in headless Chromium.
test-web: web build-default
	@scripts/test-web

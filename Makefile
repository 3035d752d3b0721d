# The two commands a fresh machine needs: `make run` and `make test`. Both install first.
.PHONY: deps run test bench fuzz build-debug build-release build-fuzz clean art sound web-deps web web-node serve-web test-web test-web-browser test-web-cli

JOBS ?= $(shell nproc)

deps:
	./scripts/install-deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

run: build-release
	./build/release/tumbledown

build-fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# The fuzz targets run briefly in every test run, so a regression in a reader shows at once; so
# does every benchmark, so bench/ keeps building and running. Where the browser build exists, its
# tests run too (the browser's own, against that build).
test: build-debug build-fuzz build-release
	ctest --preset debug -j $(JOBS)
	./scripts/fuzz.sh $(FUZZ_SMOKE_SECONDS)
	$(call run-benches,--benchmark_min_time=0.01 >/dev/null)
	@if [ -f build/web/index.html ]; then $(MAKE) --no-print-directory web test-web-browser; fi

FUZZ_SMOKE_SECONDS ?= 5
FUZZ_SECONDS ?= 300

fuzz: build-fuzz
	./scripts/fuzz.sh $(FUZZ_SECONDS)

# Every benchmark program of the release build, with $(1) after its name.
define run-benches
	@for b in build/release/bench/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; \
		echo "== $$b"; "$$b" $(1) || exit 1; \
	done
endef

bench: build-release
	$(call run-benches,$(BENCH_ARGS))

# Sprites from tools/art: atlases and tilesets under assets/sprites, then the maps' tilesets.
art: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target artgen -j $(JOBS)
	./build/release/tools/artgen/artgen --in tools/art --out assets/sprites
	./build/release/tools/artgen/artgen --sync-maps assets/levels

# Sound effects and music from tools/sound: assets/sounds/*.wav and assets/music/*.ogg.
sound: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target sfxgen -j $(JOBS)
	./build/release/tools/sfxgen/sfxgen --in tools/sound --out assets

# The browser build: emscripten and the libraries built from Debian's sources (first run only).
web-deps:
	./scripts/install-web-deps.sh

# build/web/: our page, the program, its assets and their gzip copies.
web: web-deps
	./scripts/build-web.sh page

# build/web-node/tumbledown.js: the command-line program under node.
web-node: web-deps
	./scripts/build-web.sh node

PORT ?= 8080
serve-web: web
	node web/serve.mjs build/web $(PORT)

# In headless Chromium, and the node program against the native one.
test-web: web web-node build-release test-web-browser test-web-cli

test-web-browser: web-deps
	. $${TD_WEB_DEPS:-build/web-deps}/env.sh && node --test web/test/browser.test.mjs

test-web-cli: web-deps
	. $${TD_WEB_DEPS:-build/web-deps}/env.sh && node --test web/test/cli.test.mjs

clean:
	rm -rf build

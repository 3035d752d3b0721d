# The two commands a fresh machine needs: `make run` and `make test`. Both install first.
.PHONY: deps run test bench build-debug build-release clean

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

test: build-debug
	ctest --preset debug -j $(JOBS)

bench: build-release
	@for b in build/release/bench/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; \
		echo "== $$b"; "$$b" $(BENCH_ARGS) || exit 1; \
	done

clean:
	rm -rf build

# Front door over the CMake presets. `make demo` and `make test` set up the machine first.
JOBS ?= $(shell nproc)

.PHONY: setup build sim-wasm demo test sanitize fuzz bench package format clean

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# tovra-sim compiled to WebAssembly for Node: build/web/sim/tovra-sim.js
sim-wasm: setup
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

demo: build
	build/default/sim/tovra-sim

test: build sim-wasm
	ctest --preset default -j $(JOBS)

sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

bench: build
	@for b in build/default/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Debian packages (libtovra-dev, tovra-sim) in build/default/packages/.
package: build
	cd build/default && cpack

format:
	find platform tovra sim tests bench fuzz -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf build

# Front door over the CMake presets. `make demo` and `make test` set up the machine first.
JOBS ?= $(shell nproc)

.PHONY: setup build sim-wasm web web-serve demo test sanitize fuzz bench package format clean

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# tovra-sim compiled to WebAssembly for Node: build/web/sim/tovra-sim.js
sim-wasm: setup
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# The live WebXR page as a folder of static files: build/web/live/ (index.html beside the
# WebAssembly module it runs).
web: sim-wasm
	node web/tools/build-live-page.mjs build/web/sim build/web/live

# Serves build/web/live on http://127.0.0.1:8080/ with the right types. HOST=0.0.0.0 with
# CERT=cert.pem KEY=key.pem serves https to a headset on the same network (see the README).
PORT ?= 8080
HOST ?= 127.0.0.1
web-serve: web
	node web/tools/serve.mjs build/web/live --port $(PORT) --host $(HOST) $(if $(CERT),--cert $(CERT) --key $(KEY))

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

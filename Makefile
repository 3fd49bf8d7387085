# The two commands of the README:
#   make run    builds everything and starts the tutor on the bundled lessons
#   make test   builds everything and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test asan-test fuzz install package clean web web-serve web-test

all: build

deps:
	@scripts/ensure-deps.sh

# One build serves both: AddressSanitizer and UndefinedBehaviorSanitizer on,
# not optimised (the quickest to compile), so that every test runs under the
# sanitizers and the project is compiled once.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSARIN_SANITIZE=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The terminal library keeps some memory to the end; that is no fault of ours.
run: build
	@cd $(BUILD)/lessons && ASAN_OPTIONS=detect_leaks=0 ../tessarin

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer: the test
# build is that build.
asan-test: test

# The fuzz targets, with clang's libFuzzer, every library instrumented, e.g.
#   cd build-fuzz/fuzz && ./fuzz_script -max_total_time=600 NEW_DIR ../../fuzz/corpus/fuzz_script
FUZZ_TARGETS = fuzz_script fuzz_course fuzz_topic fuzz_help fuzz_sample fuzz_progress \
               fuzz_lesson_source fuzz_unpack
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)

# The web edition: build-web/ holds the whole page (index.html, tessarin.js,
# tessarin.wasm, tessarin.data), built with emscripten in build-wasm/; the
# native lesson tool compiles its lessons.
web: configure
	@scripts/ensure-deps.sh web
	@cmake --build $(BUILD) -j $(JOBS) --target tessarin-lessons
	@scripts/build-web.sh $(BUILD) $(JOBS)

web-serve: web
	@echo "Serving build-web/ on http://127.0.0.1:8080/ (Ctrl-C stops)"
	@python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web

# The browser test alone (it is in `make test` too once emscripten and
# Chromium are installed).
web-test: web build
	@scripts/ensure-deps.sh web-test
	@cd $(BUILD) && ctest --output-on-failure -R web_

# Installs the programs, lessons, manual pages and desktop entry under PREFIX,
# from a release build of the programs alone (no sanitizers, no tests) in
# build-release/; stripped, the tutor's check value written again after the strip.
PREFIX  ?= /usr/local
RELEASE ?= build-release
install: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@cmake --install $(RELEASE) --prefix $(PREFIX) --strip

# The Debian package, built without the tests: build-deb/tessarin_*.deb
package:
	@scripts/build-deb.sh

clean:
	rm -rf $(BUILD) build-release build-asan build-fuzz build-web build-wasm build-deb

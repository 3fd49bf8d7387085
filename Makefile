# The two commands of the README:
#   make run    builds everything and starts the tutor on the bundled lessons
#   make test   builds everything and runs every test
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test asan-test fuzz clean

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

clean:
	rm -rf $(BUILD) build-asan build-fuzz

# The two commands of the README: `make run` and `make test`. `make build` only builds.
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test fuzz-brief package clean

deps:
	bash scripts/install-deps

configure:
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps build
	./$(BUILD_DIR)/bin/quorvale $(ARGS)

# Brief libFuzzer runs of every fuzz target on its seed corpus (clang, ASan + UBSan).
fuzz-brief:
	bash scripts/fuzz-brief $(FUZZ_DIR)

test: deps build fuzz-brief
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package of both programs (build/quorvale_VERSION_ARCH.deb).
package: build
	cmake --build $(BUILD_DIR) --target package

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)

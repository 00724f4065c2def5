# `make play` builds and plays the demo level; `make test` builds and runs every test.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build test play bench clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

play: build
	./$(BUILD_DIR)/ostravine play

bench:
	@$(MAKE) --no-print-directory PRESET=release build
	./build/release/OstravineBenchmarks

clean:
	rm -rf build

# `make play` builds and plays the game (HUB, then Realm) from a fresh save; `make test` builds and
# runs every test; `make fuzz` builds the fuzz targets (clang) and runs each for FUZZ_SECONDS.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)

FUZZ_SECONDS ?= 60
FUZZ_SEED ?= 0

.PHONY: all deps configure build test play bench fuzz clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

# The demo input walks the party from HUB into Realm's arena, fights, wins and walks back.
PLAY_INPUT ?= Content/Input/PartyDemo.json
PLAY_SECONDS ?= 60
PLAY_SAVES := $(BUILD_DIR)/play-saves

play: build
	@rm -rf $(PLAY_SAVES)
	./$(BUILD_DIR)/ostravine play --input $(PLAY_INPUT) --seconds $(PLAY_SECONDS) --save-dir $(PLAY_SAVES)

bench:
	@$(MAKE) --no-print-directory PRESET=release build
	./build/release/OstravineBenchmarks

fuzz: deps
	@test -f build/fuzz/build.ninja || cmake --preset fuzz
	cmake --build --preset fuzz --target FuzzLevelFile FuzzInputScript FuzzGameConfig FuzzSaveSlot
	FUZZ_SEED=$(FUZZ_SEED) ./scripts/run-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build

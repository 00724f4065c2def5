# `make play` builds and plays the game (HUB, then Realm) from a fresh save; `make test` builds and
# runs every test.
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

clean:
	rm -rf build

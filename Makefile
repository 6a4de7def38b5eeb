# burger-stall: set-up, build, play and test in one command each.
#   make play       install what is missing, build, play (headless autoplay without a display)
#   make test       install, build, run every test, then the sanitizer build and the fuzz runs
#   make bench      the benchmarks
#   make art-sheet  a contact sheet of every picture
#   make clean      remove the build folders and outputs
# Build folders can be moved: make test BUILD=build-mine ASAN_BUILD=build-mine-asan

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
OUT ?= out
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

PACKAGES := build-essential cmake pkg-config clang libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
  libsdl2-mixer-dev libbox2d-dev libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev \
  libbenchmark-dev fonts-misaki xfonts-shinonome xfonts-ayu libfreetype-dev zlib1g-dev

GAME := $(BUILD)/burger-stall
SHOTS := $(OUT)/screenshots

# Names of the targets of a configured build folder (shell snippet; $(1) = folder).
list_targets = cmake --build $(1) --target help 2>/dev/null | \
  sed -n -e 's/^\.\.\. \([A-Za-z0-9_.+-]*\).*/\1/p' -e 's/^\([A-Za-z0-9_.+-]*\): .*/\1/p'

.NOTPARALLEL:
.PHONY: all deps configure build play test test-unit test-asan fuzz bench art-sheet clean

all: build

# Debian packages: installs the missing ones when run as root, else says how.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "Some Debian packages are missing. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: configure
	cmake --build $(BUILD) -j $(JOBS) --target burger-stall
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(GAME); \
	else \
	  echo "No display: playing one autoplay run headless."; \
	  mkdir -p $(SHOTS); rm -f $(OUT)/autoplay-store.sqlite*; \
	  ./$(GAME) --autoplay 1 --headless --screenshot-dir $(SHOTS) --store $(OUT)/autoplay-store.sqlite; \
	  status=$$?; echo "Screenshots are in $(SHOTS)/"; exit $$status; \
	fi

test: build test-unit test-asan fuzz

test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The test programs again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DBURGER_SANITIZE=ON -DBURGER_BENCH=OFF $(CMAKE_FLAGS)
	@targets=$$($(call list_targets,$(ASAN_BUILD)) | grep -E '^(test_.*|burger-stall|game_assets)$$' | tr '\n' ' '); \
	echo "cmake --build $(ASAN_BUILD) --target $$targets"; \
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $$targets
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Short fuzz runs of every loader of outside data (clang, libFuzzer).
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DBURGER_FUZZ=ON -DBURGER_BENCH=OFF $(CMAKE_FLAGS)
	@if $(call list_targets,$(FUZZ_BUILD)) | grep -q -x fuzz-run; then \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-run; \
	else \
	  echo "No fuzz targets are built yet (no fuzz-run target)."; \
	fi

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target bench-run

art-sheet: configure
	cmake --build $(BUILD) -j $(JOBS) --target art-sheet
	@echo "Contact sheet: $(BUILD)/art-sheet.png"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(OUT)

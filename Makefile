# burger-stall: set-up, build, play and test in one command each.
#   make play       install what is missing, build, play (headless autoplay without a display)
#   make test       install, build, run every test, then the sanitizer build and the fuzz runs;
#                   one line per step, each step's whole output in $(BUILD)/logs/
#   make soak       1,000 seeded bot runs under the sanitizers (SOAK_RUNS=N for fewer)
#   make fuzz       every fuzzer for FUZZ_TIME seconds each, JOBS at a time (make fuzz FUZZ_TIME=300)
#   make install    the game, its assets, desktop entry, metainfo and icons under PREFIX
#   make bench      the benchmarks
#   make art-sheet  a contact sheet of every picture
#   make clean      remove the build folders and outputs
#   make web        the browser build: a folder with the page, the module and the assets
#   make web-serve  that folder served on this machine (http://127.0.0.1:$(WEB_PORT)/)
#   make test-web   the browser build played in headless Chromium at a phone's shape
# Build folders can be moved: make test BUILD=build-mine ASAN_BUILD=build-mine-asan

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
OUT ?= out
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

PACKAGES := build-essential cmake pkg-config clang clang-format libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
  libsdl2-mixer-dev libbox2d-dev libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev \
  libbenchmark-dev fonts-misaki xfonts-shinonome xfonts-ayu libfreetype-dev zlib1g-dev \
  desktop-file-utils appstream

GAME := $(BUILD)/burger-stall
SHOTS := $(OUT)/screenshots

# Names of the targets of a configured build folder (shell snippet; $(1) = folder).
list_targets = cmake --build $(1) --target help 2>/dev/null | \
  sed -n -e 's/^\.\.\. \([A-Za-z0-9_.+-]*\).*/\1/p' -e 's/^\([A-Za-z0-9_.+-]*\): .*/\1/p'

# Debian packages: installs the missing ones when run as root, else says how.
DEPS_CMD = missing=""; \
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

.NOTPARALLEL:
.PHONY: all deps configure build play test test-unit test-asan fuzz soak install bench art-sheet clean

all: build

deps:
	@$(DEPS_CMD)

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

# The commands of the test steps, shared by their own targets and by `make test`.
BUILD_CMD = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) && cmake --build $(BUILD) -j $(JOBS)
UNIT_CMD = ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
# One parallel build of everything (the game, its assets and every test program):
# targets named one by one would be built one after another. The sanitizer build
# is optimised at -O1 with line tables only (-g1): the checks and the reports'
# file:line are the same, and it compiles in about half the time of -O2 -g.
ASAN_OPT ?= -O1 -g1 -DNDEBUG
ASAN_CONFIGURE = cmake -S . -B $(ASAN_BUILD) -DBURGER_SANITIZE=ON -DBURGER_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(ASAN_OPT)" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$(ASAN_OPT)" $(CMAKE_FLAGS)
ASAN_BUILD_CMD = $(ASAN_CONFIGURE) && cmake --build $(ASAN_BUILD) -j $(JOBS)
ASAN_TEST_CMD = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
FUZZ_CMD = CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DBURGER_FUZZ=ON -DBURGER_BENCH=OFF \
  -DBURGER_FUZZ_TIME=$(FUZZ_TIME) -DBURGER_FUZZ_JOBS=$(JOBS) $(CMAKE_FLAGS) && \
  if $(call list_targets,$(FUZZ_BUILD)) | grep -q -x fuzz-run; then \
    cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-run; \
  else \
    echo "No fuzz targets are built yet (no fuzz-run target)."; \
  fi

# ---- Fuzz time and the soak ----
# Seconds each fuzzer runs: briefly in `make test`, as long as asked in `make fuzz`.
FUZZ_TIME ?= 10
# The soak: SOAK_RUNS seeded whole bot runs under ASan and UBSan, JOBS at a
# time, each stopped after SOAK_LIMIT seconds; `make test` runs SOAK_SHORT.
SOAK_RUNS ?= 1000
SOAK_SHORT ?= 36
SOAK_SEED ?= 1
SOAK_LIMIT ?= 300
SOAK_OUT = $(ASAN_BUILD)/soak
SOAK_BUILD_CMD = $(ASAN_CONFIGURE) && cmake --build $(ASAN_BUILD) -j $(JOBS) --target burger-soak
SOAK_CMD = $(SOAK_BUILD_CMD) && \
  sh tests/soak/soak.sh $(ASAN_BUILD)/tests/soak/burger-soak $(SOAK_RUNS) $(SOAK_SEED) $(SOAK_LIMIT) $(JOBS) $(SOAK_OUT)
SOAK_SHORT_CMD = $(SOAK_BUILD_CMD) && \
  sh tests/soak/soak.sh $(ASAN_BUILD)/tests/soak/burger-soak $(SOAK_SHORT) $(SOAK_SEED) $(SOAK_LIMIT) $(JOBS) $(SOAK_OUT)

LOGS = $(BUILD)/logs
TAIL ?= 60

# One step of `make test` ($(1): its name; $(2): the variable holding its
# commands). The whole output goes to $(LOGS)/<name>.log and one line says how
# it went; a failing step prints the end of its log and stops the run.
define step
	@mkdir -p $(LOGS); log=$(LOGS)/$(1).log; start=$$(date +%s); \
	if ( $($(2)) ) > $$log 2>&1; then ok=1; else ok=0; fi; \
	secs=$$(( $$(date +%s) - start )); \
	tests=$$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\).*/\1 \2/p' $$log | tail -n 1); \
	fuzzers=$$(grep -c '^fuzzing ' $$log); \
	runs=$$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' $$log | awk '{ n += $$1 } END { print n + 0 }'); \
	case '$(1)' in *build) warnings=$$(grep -c 'warning:' $$log);; *) warnings=0;; esac; \
	what=""; \
	if [ -n "$$tests" ]; then set -- $$tests; what="$$(( $$2 - $$1 )) of $$2 tests passed"; fi; \
	if [ "$$fuzzers" -gt 0 ]; then what="$$fuzzers fuzzers, $$runs inputs run"; fi; \
	if [ "$$warnings" -gt 0 ]; then what="$$what$${what:+, }$$warnings warning lines"; fi; \
	printf '%-12s %-6s %5ss  %s\n' '$(1)' "$$( [ $$ok = 1 ] && echo ok || echo FAILED )" "$$secs" "$$what"; \
	printf '%s %s %s %s %s\n' '$(1)' "$$ok" "$$secs" "$${tests:-- -}" "$$fuzzers $$runs" >> $(LOGS)/steps.txt; \
	if [ $$ok = 0 ]; then \
	  if [ -n "$$tests" ]; then \
	    echo "---- the output of the failed tests (from $$log):"; \
	    awk '/Test +#[0-9]+: /{ show = /\*\*\*|Not Run/ } show && !/^ *Start +[0-9]+: /' $$log | head -n 400; \
	  fi; \
	  echo "---- the last $(TAIL) lines of $$log:"; tail -n $(TAIL) $$log; \
	  echo "---- $(1) failed; the whole output is in $$log"; exit 1; \
	fi
endef

# Every test, quietly: one line per step, then the totals.
test:
	@mkdir -p $(LOGS); rm -f $(LOGS)/steps.txt
	$(call step,deps,DEPS_CMD)
	$(call step,build,BUILD_CMD)
	$(call step,tests,UNIT_CMD)
	$(call step,asan-build,ASAN_BUILD_CMD)
	$(call step,asan-tests,ASAN_TEST_CMD)
	$(call step,soak,SOAK_SHORT_CMD)
	$(call step,fuzz,FUZZ_CMD)
	@awk '{ steps++; secs += $$3; if ($$5 != "-") tests += $$5; fuzzers += $$6; runs += $$7 } \
	  END { printf "all %d steps passed in %dm %02ds: %d tests (with the sanitizers), %d fuzzers ran %d inputs; logs in $(LOGS)/\n", \
	        steps, secs / 60, secs % 60, tests, fuzzers, runs }' $(LOGS)/steps.txt

test-unit: build
	$(UNIT_CMD)

# The test programs again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@$(ASAN_BUILD_CMD)
	$(ASAN_TEST_CMD)

# Short fuzz runs of every loader of outside data (clang, libFuzzer).
fuzz: deps
	@$(FUZZ_CMD)

# A thousand seeded whole runs under the sanitizers (see SOAK_* above).
soak: deps
	@$(SOAK_CMD)

# ---- Install ----
# The program, its assets, the desktop entry, the AppStream metainfo and the
# icons under PREFIX (DESTDIR for packaging). The installed program finds its
# assets in PREFIX/share/burger-stall from any current folder.
PREFIX ?= /usr/local
INSTALL_BUILD ?= build-install
install: deps
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DBURGER_BENCH=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(INSTALL_BUILD) -j $(JOBS) --target burger-stall
	cmake --install $(INSTALL_BUILD)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target bench-run

art-sheet: configure
	cmake --build $(BUILD) -j $(JOBS) --target art-sheet
	@echo "Contact sheet: $(BUILD)/art-sheet.png"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(INSTALL_BUILD) $(OUT) $(WEB_BUILD)

# ---- The balance report ----
#   make balance    plays BALANCE_RUNS seeded whole runs of each bot strategy (careful,
#                   greedy, random) headless over JOBS cores and writes $(BALANCE_OUT)/:
#                   summary.md, money/level/karma/endings plots (PNG), the runs and tables
BALANCE_RUNS ?= 300
BALANCE_OUT ?= $(OUT)/balance
BALANCE_PACKAGES := gnuplot-nox

.PHONY: balance
balance: configure
	@$(MAKE) --no-print-directory deps PACKAGES="$(BALANCE_PACKAGES)"
	cmake --build $(BUILD) -j $(JOBS) --target burger-stall
	tools/balance/balance.sh $(GAME) $(BALANCE_OUT) $(BALANCE_RUNS) $(JOBS)

# ---------------------------------------------------------------------------
# The browser build. The libraries are built once from the distribution's
# source packages into $(WEB_BUILD) (web/build-deps.sh); the game is built with
# emcmake; the assets are the desktop build's. $(WEB_OUT) is the whole site.

WEB_BUILD ?= build-web
WEB_OUT ?= $(WEB_BUILD)/site
WEB_PORT ?= 8080
WEB_SEED ?= 7
WEB_PACKAGES := emscripten chromium dpkg-dev tcl
WEB_SRC_LIST := /etc/apt/sources.list.d/burger-web-src.sources
# Emscripten's tools run on node and need the distribution's node modules
# (acorn), which a node installed from elsewhere does not look for.
WEB_ENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: web-deps web web-serve test-web

# Emscripten, Chromium and the tools for the source packages; a deb-src entry
# for the distribution's own suites when none is there.
web-deps: deps
	@missing=""; \
	for p in $(WEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	command -v npm > /dev/null || missing="$$missing npm"; \
	have_src=0; \
	grep -qsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources && have_src=1; \
	if [ -z "$$missing" ] && [ $$have_src = 1 ]; then exit 0; fi; \
	if [ "$$(id -u)" != 0 ]; then \
	  echo "The browser build needs:$$missing$$( [ $$have_src = 1 ] || echo ' and a deb-src entry in the apt sources')"; \
	  echo "  sudo apt-get install$$missing"; exit 1; \
	fi; \
	if [ $$have_src = 0 ]; then \
	  if [ -f /etc/apt/sources.list.d/debian.sources ]; then \
	    sed 's/^Types: *deb$$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > $(WEB_SRC_LIST); \
	  else \
	    grep -hE '^deb ' /etc/apt/sources.list | grep -i debian | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/burger-web-src.list; \
	  fi; \
	fi; \
	echo "Installing:$$missing (and the source package lists)"; \
	DEBIAN_FRONTEND=noninteractive apt-get update && \
	if [ -n "$$missing" ]; then DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; fi

web: web-deps configure
	cmake --build $(BUILD) -j $(JOBS) --target game_assets burger-stall
	$(WEB_ENV) web/build-deps.sh $(WEB_BUILD) $(JOBS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/game -DCMAKE_BUILD_TYPE=Release -DBURGER_BENCH=OFF \
	  -DBURGER_WEB_PREFIX=$(abspath $(WEB_BUILD))/prefix -DBURGER_WEB_ASSETS=$(abspath $(BUILD))/assets
	$(WEB_ENV) cmake --build $(WEB_BUILD)/game -j $(JOBS) --target burger-stall
	@rm -rf $(WEB_OUT) && mkdir -p $(WEB_OUT) && \
	cd $(WEB_BUILD)/game/page && cp index.html page.js page.css burger-stall.js $(abspath $(WEB_OUT))/ && \
	gzip -9 -n -c burger-stall.wasm > $(abspath $(WEB_OUT))/burger-stall.wasm.gz && \
	gzip -9 -n -c burger-stall.data > $(abspath $(WEB_OUT))/burger-stall.data.gz && \
	echo "The browser build is in $(WEB_OUT)/ ($$(du -sh $(abspath $(WEB_OUT)) | cut -f1) in all):" && \
	ls -l $(abspath $(WEB_OUT)) | tail -n +2

web-serve: web
	node web/serve.js $(WEB_OUT) $(WEB_PORT)

# puppeteer-core goes into the build folder, once.
test-web: web
	@if [ ! -d $(WEB_BUILD)/node/node_modules/puppeteer-core ]; then \
	  mkdir -p $(WEB_BUILD)/node && \
	  npm install --prefix $(WEB_BUILD)/node --no-audit --no-fund --loglevel=error puppeteer-core; \
	fi
	rm -rf $(WEB_BUILD)/test && mkdir -p $(WEB_BUILD)/test/desktop
	./$(GAME) --headless --size 390x844 --seed $(WEB_SEED) --store $(WEB_BUILD)/test/desktop/store.sqlite \
	  --script web/test/desktop_shots.txt --screenshot-dir $(WEB_BUILD)/test/desktop > $(WEB_BUILD)/test/desktop/script.log
	NODE_PATH=$(abspath $(WEB_BUILD))/node/node_modules node web/test/play.js $(WEB_OUT) \
	  $(WEB_BUILD)/test/desktop $(WEB_BUILD)/test $(WEB_SEED)
	@echo "The browser's pictures are in $(WEB_BUILD)/test/"

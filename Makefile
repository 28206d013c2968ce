# The commands people need. Each installs the Debian packages it is missing
# (tools/debian-packages.txt is the one list), then builds with CMake.
#   make          build the Release program into build/
#   make run      build it and start the game
#   make check    build and run every test but the desktop end-to-end ones,
#                 the package's and valgrind's: the quick loop while working
#   make test     build and run every test, then again under ASan + UBSan
#   make bench    build and run the benchmarks, printing medians
#   make install  install into PREFIX (default /usr/local)
#   make package  build a Debian package in build/

BUILD    := build
ASAN     := build-asan
BENCH    := build-bench
JOBS     ?= $(shell nproc)
PREFIX   ?= /usr/local
CMAKE    := cmake
export XDG_RUNTIME_DIR ?= $(CURDIR)/$(BUILD)/xdg-runtime
# Configures quietly, but shows all CMake said when it fails.
configure_quietly = out=$$($(CMAKE) $(1) 2>&1) || { printf '%s\n' "$$out"; exit 1; }
# The labels make check leaves to make test.
SLOW_LABELS := ^(e2e|package|valgrind)$$

.PHONY: all deps test-deps configure run check test bench install package clean

all: deps configure
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target quadrel4

deps:
	@tools/install-deps.sh build

test-deps:
	@tools/install-deps.sh build test

configure:
	@$(call configure_quietly,-S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release \
	          -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DBUILD_TESTING=OFF)

run: all
	exec $(BUILD)/quadrel4

check: test-deps
	@mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	@$(call configure_quietly,-S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON)
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE '$(SLOW_LABELS)'

test: test-deps
	@mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	@$(call configure_quietly,-S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON)
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(call configure_quietly,-S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	         -DQUADREL_SANITIZE=ON -DBUILD_TESTING=ON)
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

bench: test-deps
	@mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	@$(call configure_quietly,-S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DQUADREL_BENCH=ON \
	          -DBUILD_TESTING=OFF)
	$(CMAKE) --build $(BENCH) -j $(JOBS)
	@for b in $(BENCH)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$(basename $$b)"; \
	  "$$b" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
	        --benchmark_display_aggregates_only=true || exit 1; \
	done
	@echo "== bench_endings"; python3 bench/e2e/bench_endings.py $(BENCH)/quadrel4

install: all
	$(CMAKE) --install $(BUILD) --prefix $(PREFIX)

package: all
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCH)

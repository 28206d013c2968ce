# The commands people need. Each installs the Debian packages it is missing
# (tools/debian-packages.txt is the one list), then builds with CMake.
#   make          build the Release program into build/
#   make run      build it and start the game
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

.PHONY: all deps test-deps configure run test bench install package clean

all: deps configure
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target quadrel4

deps:
	@tools/install-deps.sh build

test-deps:
	@tools/install-deps.sh build test

configure:
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	          -DBUILD_TESTING=OFF >/dev/null

run: all
	exec $(BUILD)/quadrel4

test: test-deps
	@mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADREL_SANITIZE=ON \
	         -DBUILD_TESTING=ON >/dev/null
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

bench: test-deps
	@mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	$(CMAKE) -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DQUADREL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
	$(CMAKE) --build $(BENCH) -j $(JOBS)
	@for b in $(BENCH)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$(basename $$b)"; \
	  "$$b" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
	        --benchmark_display_aggregates_only=true || exit 1; \
	done

install: all
	$(CMAKE) --install $(BUILD) --prefix $(PREFIX)

package: all
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCH)

# make run: install what is missing, build, start lmw.
# make test: install what is missing, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run clean format stats

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# The build and the test run leave their figures in $(BUILD)/.stats for
# scripts/build-stats: wall and CPU seconds, whether the build started from
# clean, the compiler cache's log of the build.
STATS = $(abspath $(BUILD))/.stats

build: configure
	@mkdir -p $(STATS) && rm -f $(STATS)/ccache.log
	@clean=0; [ -f $(BUILD)/.ninja_log ] || clean=1; \
	  CCACHE_STATSLOG=$(STATS)/ccache.log /usr/bin/time -f "wall=%e user=%U sys=%S clean=$$clean" \
	  -o $(STATS)/build.time cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && /usr/bin/time -f "wall=%e" -o $(STATS)/test.time ctest --output-on-failure -j $(JOBS) --timeout 300

stats:
	@scripts/build-stats

run: build
	@$(BUILD)/bin/lmw

clean:
	rm -rf $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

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
# scripts/build-stats (make stats prints them).
build: configure
	@scripts/build-stats --record-build $(BUILD) $(JOBS)

test: build
	@scripts/build-stats --record-tests $(BUILD) $(JOBS)

stats:
	@scripts/build-stats --build $(BUILD)

run: build
	@$(BUILD)/bin/lmw

clean:
	rm -rf $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

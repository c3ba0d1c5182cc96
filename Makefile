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

# The program runs on a data folder of its own beside the build: make only
# points the program at it (the path file); on the first start the program
# offers to create the database there and makes it whole itself.
RUNDATA ?= $(abspath $(BUILD)/rundata)
run: build
	@mkdir -p $(RUNDATA)/TEMP $(RUNDATA)/BLANK
	@[ -e $(BUILD)/bin/lmw.cnf ] || printf 'RDIR=%s#\r\nTDIR=%s#\r\nFDIR=%s#\r\n' \
	  $(RUNDATA) $(RUNDATA)/TEMP $(RUNDATA)/BLANK > $(BUILD)/bin/lmw.cnf
	@$(BUILD)/bin/lmw

clean:
	rm -rf $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

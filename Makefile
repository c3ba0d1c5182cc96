# make run: install what is missing, build, start lmw.
# make test: install what is missing, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)
# Tests run twice as many at once as the build: many of them wait on another
# process (the SQL server, a loopback peer, a Python checker) for a good part
# of their time, so one a core leaves the cores a third idle.
TEST_JOBS ?= $(shell echo $$(( 2 * $(JOBS) )))
# BENCH=OFF builds without the benchmarks (CI does: they are run by hand).
BENCH ?= ON
# OPT=1 builds the libraries and the program at -O1 (CI does: it builds to run
# the tests once); the default is -O2.
OPT ?= 2

.PHONY: deps configure build test plain run run-sql rundata-sql clean format stats

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLMW_BENCH=$(BENCH) -DLMW_OPT=$(OPT) >/dev/null

# The build and the test run leave their figures in $(BUILD)/.stats for
# scripts/build-stats (make stats prints them).
build: configure
	@scripts/build-stats --record-build $(BUILD) $(JOBS)

test: build
	@scripts/build-stats --record-tests $(BUILD) $(TEST_JOBS)

# make plain: every file compiled alone, without batches or precompiled
# headers, in build-plain. A batch can hide a file that lacks an include its
# neighbours bring; this build shows it. Run it before committing a new file.
plain: deps
	@cmake -S . -B build-plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLMW_UNITY=OFF -DLMW_PCH=OFF >/dev/null
	@cmake --build build-plain -j $(JOBS)

stats:
	@scripts/build-stats --build $(BUILD)

# The program runs on a data folder of its own beside the build: make only
# points the program at it (the path file); on the first start the program
# offers to create the database there and makes it whole itself.
# RUNDATA= another data folder: the program then runs from a folder of its
# own beside it (RUNPROG, a hard link of the built program and its own path
# file), since the path file beside the built program names one folder.
RUNDATA ?= $(abspath $(BUILD)/rundata)
RUNPROG ?= $(if $(filter command line environment,$(origin RUNDATA)),$(abspath $(RUNDATA))-prog,$(abspath $(BUILD)/bin))
run: build
	@mkdir -p $(RUNDATA)/TEMP $(RUNDATA)/BLANK $(RUNPROG)
	@[ $(RUNPROG) = $(abspath $(BUILD)/bin) ] || ln -f $(BUILD)/bin/lmw $(RUNPROG)/lmw 2>/dev/null || cp -f $(BUILD)/bin/lmw $(RUNPROG)/lmw
	@[ -e $(RUNPROG)/lmw.cnf ] || printf 'RDIR=%s#\r\nTDIR=%s#\r\nFDIR=%s#\r\n' \
	  $(abspath $(RUNDATA)) $(abspath $(RUNDATA))/TEMP $(abspath $(RUNDATA))/BLANK > $(RUNPROG)/lmw.cnf
	@$(RUNPROG)/lmw $(ARGS)

# make run-sql: the same in SQL mode on the embedded engine. The program
# runs from a folder of its own ($(BUILD)/run-sql, a hard link of the built
# program beside its path file) on a data folder of its own, whose
# COMMON\sql.ini switches SQL mode on with no server and the database file
# lmw.fdb in that folder; on the first start the program offers to create
# the data folder and then the database. ARGS are passed to the program
# (ARGS=MASTER shows the service menu with "Работа с SQL").
RUNDATA_SQL ?= $(abspath $(BUILD)/rundata-sql)
RUNPROG_SQL ?= $(abspath $(BUILD)/run-sql)
ARGS ?=
rundata-sql:
	@mkdir -p $(RUNDATA_SQL)/TEMP $(RUNDATA_SQL)/BLANK $(RUNDATA_SQL)/COMMON $(RUNPROG_SQL)
	@[ -e $(RUNPROG_SQL)/lmw.cnf ] || printf 'RDIR=%s#\r\nTDIR=%s#\r\nFDIR=%s#\r\n' \
	  $(RUNDATA_SQL) $(RUNDATA_SQL)/TEMP $(RUNDATA_SQL)/BLANK > $(RUNPROG_SQL)/lmw.cnf
	@[ -e $(RUNDATA_SQL)/COMMON/sql.ini ] || printf '[Main]\r\nUseSQL=1\r\nSQLServerName=\r\nSQLDBName=%s\r\n' \
	  $(RUNDATA_SQL)/lmw.fdb > $(RUNDATA_SQL)/COMMON/sql.ini

run-sql: build rundata-sql
	@ln -f $(BUILD)/bin/lmw $(RUNPROG_SQL)/lmw
	@$(RUNPROG_SQL)/lmw $(ARGS)

clean:
	rm -rf $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The two commands a fresh machine needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
# Built as a user would (-O3), with warnings as errors so that no warning creeps in.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DKIOSK_WERROR=ON

.PHONY: all deps configure build test run bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@scripts/check-format
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	@JOBS=$(JOBS) scripts/fuzz test $(FUZZ_BUILD)

# Builds only the kiosk and what it links; `make build` and `make test` build the rest.
run: configure
	@cmake --build $(BUILD) --target kiosk -j $(JOBS)
	@scripts/run-kiosk $(BUILD)/bin/kiosk

# Every benchmark program runs, even after one has failed; then the target fails, naming each
# program that ended with a status other than 0.
bench: build
	@failed=; \
	for b in $(BUILD)/bin/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  "$$b" || { status=$$?; echo "make bench: $$b ended with status $$status" >&2; failed="$$failed $$b"; }; \
	done; \
	bench/startup_compare.sh $(BUILD) || failed="$$failed bench/startup_compare.sh"; \
	if [ -n "$$failed" ]; then echo "make bench: failed:$$failed" >&2; exit 1; fi

# Every fuzz target for FUZZ_SECONDS, with its runs and findings.
fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz run $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-package-* $(FUZZ_BUILD)

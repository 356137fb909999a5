# pizzacab: the commands a developer needs. `make test` is what CI runs.
BUILD          ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS           ?= $(shell nproc)
MAKEFLAGS      += --no-print-directory
DEMO_DATA      ?= $(BUILD)/demo-data

.PHONY: deps build test play sanitize bench clean

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The window comes with the front end; until then this plays the engine demo headless.
play: build
	@echo "pizzacab: this build has no window yet; playing the demo script headless (tests/e2e/demo.script)"
	@rm -rf $(DEMO_DATA)
	$(BUILD)/pizzacab --headless --script tests/e2e/demo.script --data-dir $(DEMO_DATA)

sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPIZZACAB_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/pizzacab_bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

# pizzacab: the commands a developer needs. `make test` is what CI runs.
BUILD          ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD     ?= build-fuzz
FUZZ_CXX       ?= clang++-14
JOBS           ?= $(shell nproc)
PREFIX         ?= /usr/local
DESTDIR        ?=
MAKEFLAGS      += --no-print-directory

.PHONY: deps build test play install uninstall package sanitize bench fuzz clean

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The tests, then each fuzz harness for a fixed number of seeded runs (tests/fuzz/CMakeLists.txt).
test: build fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

# The libFuzzer harnesses of tests/fuzz, in a configuration of their own: clang, ASan and UBSan.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DPIZZACAB_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The game in a window, from its splash. Without a display it says so.
play: build
	$(BUILD)/pizzacab

# The game, its libraries, assets, desktop entry, icons, metainfo and man page under
# $(DESTDIR)$(PREFIX) (see dist/CMakeLists.txt), the binaries stripped (the build keeps its own
# whole, with their debug information). It brings the build up to date (nothing to do
# right after `make build`) but neither configures it nor installs packages, so that
# `sudo make install` after `make build` writes nothing in the build tree but CMake's record of
# what it installed, which `make uninstall` reads.
install:
	@test -f $(BUILD)/CMakeCache.txt || { echo "make install: build the game first: make build" >&2; exit 1; }
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# A Debian package of the same tree under /usr, stripped, its dependencies read from the binaries
# by dpkg-shlibdeps (dist/Package.cmake): $(BUILD)/packages/pizzacab_VERSION_ARCH.deb.
package: build
	@tools/make-package $(BUILD)

# Removes what the last `make install` from this build put in place, as it recorded it; give it
# the same DESTDIR as the install.
uninstall:
	@tools/uninstall $(BUILD) "$(DESTDIR)"

# The release game comes first: the sanitizer build checks that its demos play as the release's do.
sanitize: build
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPIZZACAB_SANITIZE=ON \
		-DPIZZACAB_RELEASE_GAME=$(abspath $(BUILD))/pizzacab > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/pizzacab_bench
	$(BUILD)/bench/pizzacab_gameplay_bench
	$(BUILD)/bench/pizzacab_menu_bench

# Every build tree the targets above make: the release, the sanitizer and the fuzz builds.
clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)

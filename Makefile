# The commands of the README. Builds go to build/<kind>; nothing outside the tree is touched except
# the Debian packages scripts/setup installs.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: setup play test bench format release debug asan fuzz tsan clean

setup:
	@./scripts/setup

release: setup
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DDUNOR_TESTS=OFF -DDUNOR_BENCH=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)

debug: setup
	@cmake -S . -B build/debug $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build/debug -j $(JOBS)

play: release
	./build/release/dunor

test: debug
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)

# GL and SDL leak small amounts inside their own libraries; leak detection is for our code.
SAN_ENV := ASAN_OPTIONS="$${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}" \
	LSAN_OPTIONS="suppressions=$(CURDIR)/.ci/lsan.supp$${LSAN_OPTIONS:+:$$LSAN_OPTIONS}" \
	UBSAN_OPTIONS="$${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
FUZZ_MUTANTS ?= 3000

asan: setup
	@cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DDUNOR_SANITIZE=address -DDUNOR_BENCH=OFF >/dev/null
	@cmake --build build/asan -j $(JOBS)
	$(SAN_ENV) ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# Mutated content through the sanitizer build: a crash, a sanitizer report or a hang fails.
fuzz: setup
	@cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DDUNOR_SANITIZE=address -DDUNOR_BENCH=OFF >/dev/null
	@cmake --build build/asan -j $(JOBS) --target dunor_fuzz
	$(SAN_ENV) ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
		python3 tests/fuzz/mutate.py --harness build/asan/tests/fuzz/dunor_fuzz --count $(FUZZ_MUTANTS) --seed 1 --jobs $(JOBS)

tsan: setup
	@cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNOR_SANITIZE=thread -DDUNOR_BENCH=OFF >/dev/null
	@cmake --build build/tsan -j $(JOBS) --target dunor_thread_tests
	ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -L threads --no-tests=ignore

bench: setup
	@cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DDUNOR_TESTS=OFF -DDUNOR_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

format:
	@find engine game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

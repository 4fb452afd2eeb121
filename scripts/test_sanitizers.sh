#!/usr/bin/env bash
# Builds the tests with the address, undefined-behaviour and leak sanitizers
# in build-asan/ and runs them. Slow (a full build of its own, tests several
# times slower), so it is not part of .ci/run; run it before merging work on
# ownership, futures or the network client.
#   scripts/test_sanitizers.sh [-jN] [ctest arguments, e.g. -R test_future]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=3
if [[ "${1:-}" == -j* ]]; then
  jobs="${1#-j}"
  shift
fi

flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize=vptr"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan \
  "-DCMAKE_CXX_FLAGS_ASAN=${flags}" \
  "-DCMAKE_EXE_LINKER_FLAGS_ASAN=-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -- -j"${jobs}"

# Leaks inside the system's own libraries (fonts, D-Bus, the keyring) are
# not ours to mend; lsan.supp names them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=${PWD}/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
ctest --output-on-failure --parallel "${jobs}" --timeout 1800 "$@"

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
# Tests need neither debug information nor full optimisation: a lighter
# build keeps a fresh CI run well inside its time on two cores. A warning in
# our own sources fails the build.
scripts/build.sh -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" -DVELORA_WERROR=ON
cd build
# A fresh clone has no timings of its own: the measured ones let CTest start
# the longest tests first, so the run never ends waiting on one long test
# that happened to start last. CTest keeps its own timings after the first run.
mkdir -p Testing/Temporary
if [ ! -f Testing/Temporary/CTestCostData.txt ]; then
  cp ../tests/ctest_costs.txt Testing/Temporary/CTestCostData.txt
fi
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

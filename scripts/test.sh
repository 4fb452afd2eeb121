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
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

#!/usr/bin/env bash
# Installs what is missing, builds the application alone (optimised, without
# debug information) into build-app/ and starts it. A build with the built-in
# backend address starts on the demo pharmacy; one configured with a backend
# of its own (VELORA_API_BASE_URL) starts on that backend. Extra arguments go
# to the application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" \
  -DVELORA_BUILD_TESTS=OFF >/dev/null
cmake --build build-app --target velora_desk --parallel "$(nproc)"
built_in=$(sed -n 's/^set(VELORA_API_BASE_URL "\([^"]*\)".*/\1/p' CMakeLists.txt)
configured=$(sed -n 's/^VELORA_API_BASE_URL:STRING=//p' build-app/CMakeCache.txt)
demo=()
if [ "$configured" = "$built_in" ]; then
  demo=(--demo)
fi
exec build-app/app/velora_desk "${demo[@]}" "$@"

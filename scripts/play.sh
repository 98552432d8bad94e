#!/usr/bin/env bash
# Builds Emberwhip and starts the game. Extra arguments go to the game
# (for example --touch for the on-screen controls, --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/emberwhip "$@"

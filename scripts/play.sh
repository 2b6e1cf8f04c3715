#!/usr/bin/env bash
# Installs what is missing, builds Vorlash and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLASH_TESTS=OFF -DVORLASH_BENCH=OFF > /dev/null
cmake --build build --target vorlash
exec ./build/app/vorlash "$@"

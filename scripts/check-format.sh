#!/usr/bin/env bash
# Fails, naming the files, when any C++ file of the repository differs from what clang-format
# makes of it. `--fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.hpp' | xargs -0 -r -P "$(nproc)" -n 16 clang-format -i
  exit 0
fi
bad=$(git ls-files -z '*.cpp' '*.hpp' |
  xargs -0 -r -P "$(nproc)" -n 1 sh -c 'clang-format --dry-run --Werror "$0" > /dev/null 2>&1 || echo "$0"')
if [ -n "$bad" ]; then
  echo "not formatted (run: bash scripts/check-format.sh --fix):" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi

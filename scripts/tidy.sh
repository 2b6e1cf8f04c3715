#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy, every finding an error) in parallel and fails, showing
# the findings, when any file has one.
#   bash scripts/tidy.sh                  every .cpp of the product folders (LAYERS) and of tests/
#   bash scripts/tidy.sh --changed [REV]  only the .cpp files changed since REV (default: the last
#                                         three commits), uncommitted changes included; a changed
#                                         header brings its .cpp of the same name along
# It reads the release build's compile commands and configures that build first if needed.
set -euo pipefail
cd "$(dirname "$0")/.."

changed=0
rev=""
while [ $# -gt 0 ]; do
  case "$1" in
    --changed)
      changed=1
      if [ $# -gt 1 ] && [ "${2#-}" = "$2" ]; then
        rev=$2
        shift
      fi
      ;;
    -h | --help)
      sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "tidy.sh: unknown argument '$1' (expected --changed [REV])" >&2
      exit 2
      ;;
  esac
  shift
done

if [ "$changed" = 1 ]; then
  if [ -z "$rev" ]; then
    rev=HEAD~3
    git rev-parse -q --verify "$rev^{commit}" > /dev/null || rev=$(git rev-list --max-parents=0 HEAD | tail -n 1)
  fi
  git rev-parse -q --verify "$rev^{commit}" > /dev/null || {
    echo "tidy.sh: '$rev' is not a commit" >&2
    exit 2
  }
fi

cmake --preset release > /dev/null
db=build/compile_commands.json

folders=$(grep -E '^[a-z_]+$' LAYERS | tr '\n' '|')
pattern="^(${folders}tests)/.*\\.cpp$"
# Every file the build compiles, relative to the root.
known=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sed "s|^$PWD/||" | grep -E "$pattern" | sort -u)

if [ "$changed" = 1 ]; then
  touched=$({
    git diff --name-only --diff-filter=d "$rev" --
    git ls-files --others --exclude-standard
  } | sed 's/\.hpp$/.cpp/' | sort -u)
  files=$(comm -12 <(echo "$known") <(echo "$touched"))
  what="changed since $(git rev-parse --short "$rev")"
else
  files=$known
  what="in the tree"
fi

if [ -z "$files" ]; then
  echo "clang-tidy: no C++ files $what"
  exit 0
fi
count=$(echo "$files" | wc -l)
start=$(date +%s)
# Each file's findings are printed in one piece, so parallel runs do not interleave.
# -Wno-unknown-warning-option: the compile commands carry a few GCC-only warning flags.
if echo "$files" | xargs -r -P "$(nproc)" -n 1 sh -c '
  out=$(clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option "$0" 2>&1) && exit 0
  printf "%s\n" "$out" | grep -v "warnings\{0,1\} generated\.$"
  exit 1'; then
  echo "clang-tidy: $count files $what clean ($(($(date +%s) - start)) s)"
else
  echo "clang-tidy: findings above (files $what); fix them, or NOLINT a false positive with the reason" >&2
  exit 1
fi

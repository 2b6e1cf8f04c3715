#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: in the release build, then the
# Debian package made of it (checked, installed, played and removed again), then with the address,
# leak and undefined-behaviour sanitizers, then the tests of threaded code under the thread
# sanitizer, then the save reader's fuzzer over a fixed number of inputs.
# VORLASH_SKIP_SANITIZERS=1 runs the release build's tests and the package's only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

stage() {
  local name=$1
  shift
  local start
  start=$(date +%s)
  echo "== $name"
  "$@"
  echo "== $name: $(($(date +%s) - start)) s"
}

release() {
  cmake --preset release > /dev/null
  cmake --build --preset release -j "$jobs"
  ctest --preset release -j "$jobs"
}

# The package of the release build: Debian's validators over it, then installed with apt-get, played
# by an ordinary user and removed (as root, or through sudo like scripts/deps.sh).
package() {
  local deb
  deb=$(bash scripts/package.sh | tail -n 1)
  bash tests/package/check_package.sh "$deb"
  bash tests/package/install_package.sh "$deb" build/app/vorlash
}

sanitize() {
  cmake --preset sanitize > /dev/null
  cmake --build --preset sanitize -j "$jobs"
  ctest --preset sanitize -j "$jobs"
}

# Some kernels randomise mmap further than this toolchain's thread sanitizer can map its shadow
# memory ("unexpected memory mapping"); a probe finds out, and then everything that runs the
# instrumented programs (the build lists their tests) runs with address randomisation off.
tsan() {
  local probe wrap=()
  probe=$(mktemp -d)
  echo 'int main() { return 0; }' > "$probe/probe.cpp"
  c++ -fsanitize=thread "$probe/probe.cpp" -o "$probe/probe"
  if ! "$probe/probe" > /dev/null 2>&1; then
    wrap=(setarch "$(uname -m)" -R)
    if ! "${wrap[@]}" "$probe/probe"; then
      rm -rf "$probe"
      echo "the thread sanitizer cannot run here, not even with address randomisation off" >&2
      return 1
    fi
    echo "thread sanitizer: running with address randomisation off"
  fi
  rm -rf "$probe"
  cmake --preset tsan > /dev/null
  "${wrap[@]}" cmake --build --preset tsan -j "$jobs"
  "${wrap[@]}" ctest --preset tsan -j "$jobs"
}

stage "release build and tests" release
stage "Debian package: checks, install and removal" package
if [ "${VORLASH_SKIP_SANITIZERS:-0}" != "1" ]; then
  stage "address, leak and undefined-behaviour sanitizers" sanitize
  stage "thread sanitizer" tsan
  stage "save reader fuzzer" bash scripts/fuzz.sh
fi

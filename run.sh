#!/usr/bin/env bash
# Builds an optimised Vestrel (with ccache when present) and starts it, passing
# every argument on: ./run.sh coat.mac, ./run.sh -Test -RunFile=run.yaml ...
# Relative paths in the arguments are taken from the folder you start it in.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"

"$ROOT/scripts/setup"

BUILD_DIR="${VESTREL_RUN_BUILD_DIR:-$ROOT/build/run}"
JOBS="${VESTREL_JOBS:-$(nproc)}"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DVESTREL_BUILD_TESTS=OFF \
  -DVESTREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target vestrel >&2

exec "$BUILD_DIR/ui/vestrel" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
# As many tests at once as this process may use processors (nproc honours a CPU affinity).
ctest --preset default -j "$(nproc)" "$@"

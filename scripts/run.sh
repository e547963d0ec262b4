#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default -DVELLUMARK_TESTS=OFF >/dev/null
cmake --build --preset default --target vellumark vellumark_resources
exec ./build/bin/vellumark "$@"

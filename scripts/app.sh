#!/usr/bin/env bash
# Installs the dependencies, builds the standalone application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DCLATTERMERE_BUILD_TESTS=OFF -DCLATTERMERE_BUILD_BENCH=OFF
exec build/core/Clattermere_artefacts/RelWithDebInfo/Standalone/Clattermere

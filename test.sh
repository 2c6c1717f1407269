#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers into build/test and runs every test headless.
set -euo pipefail
TAGORA_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$TAGORA_ROOT/tools/setup.sh"
tagora_build "$TAGORA_ROOT/build/test" Debug ON

export QT_QPA_PLATFORM=offscreen
# Qt keeps some allocations for the life of the process; leaks are not what these runs look for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$TAGORA_ROOT/build/test"
ctest --output-on-failure -j "$(nproc)" "$@"

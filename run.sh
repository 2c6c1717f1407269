#!/usr/bin/env bash
# Installs what is missing, builds an optimised program into build/release and starts it
# with the data folder as current directory: ./run.sh [file.lab]
set -euo pipefail
TAGORA_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$TAGORA_ROOT/tools/setup.sh"
# Only the program and its image module: tests and benchmarks are not needed to run it.
tagora_build "$TAGORA_ROOT/build/release" Release OFF tagora gbm

args=()
if [ $# -gt 0 ]; then
  # The program changes into its data folder, so a relative name must be made absolute first.
  args=("$(realpath -m -- "$*")")
fi
cd "$TAGORA_ROOT/data"
exec "$TAGORA_ROOT/build/release/tagora" "${args[@]}"

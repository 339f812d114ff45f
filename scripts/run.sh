#!/usr/bin/env bash
# Builds Brelo and runs the editor. Until its window lands the editor runs headless,
# driven by agents through build/bin/brelo_mcp; arguments are passed on. Stop it with
# Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/bin/Brelo "$@"

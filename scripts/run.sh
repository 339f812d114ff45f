#!/usr/bin/env bash
# Builds Brelo and runs its main program. Until the editor window exists that is the
# batch tool, brelo-cli; arguments are passed on (none: its help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if (($#)); then exec build/cli/brelo-cli "$@"; else exec build/cli/brelo-cli --help; fi

#!/usr/bin/env bash
# Installs every Debian package Brelo needs (only when one is missing, so a second
# run touches nothing), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packages < <(tr -s ' \n' '\n' < scripts/packages.txt | sed '/^$/d')
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

# The official MCP client library, for the end-to-end agent test.
sdk=build/mcp-e2e/node_modules/@modelcontextprotocol/sdk
if [ ! -d "$sdk" ]; then
  npm install --prefix build/mcp-e2e --no-audit --no-fund --loglevel=error @modelcontextprotocol/sdk@1.32.2 >/dev/null
fi

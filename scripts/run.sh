#!/usr/bin/env bash
# Builds the client and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/client_wifi_kavos

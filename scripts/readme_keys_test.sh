#!/usr/bin/env bash
# The README's table of inici.ini's keys stays true: every key the code reads (the constants of
# records/Settings.h, through which every read goes) has its row there, as "| `key` |".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t keys < <(sed -n 's/^inline constexpr std::string_view kKey[A-Za-z]* = "\([^"]*\)";$/\1/p' records/Settings.h)
[ ${#keys[@]} -gt 0 ] || { echo "FAILED: no keys found in records/Settings.h" >&2; exit 1; }
missing=()
for key in "${keys[@]}"; do
  grep -qF "| \`$key\` |" README.md || missing+=("$key")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAILED: the README's table of settings lacks: ${missing[*]}" >&2
  exit 1
fi
# A key read with a literal instead of its constant would escape this check.
if grep -rnE '\.Read\("' app console records --include=*.cpp; then
  echo "FAILED: a setting read by a literal key; read it through records/Settings.h" >&2
  exit 1
fi
echo "PASSED: the README's table names all ${#keys[@]} keys: ${keys[*]}"

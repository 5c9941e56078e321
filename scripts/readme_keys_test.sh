#!/usr/bin/env bash
# The README's table of inici.ini's keys stays true: every key the code reads (the entries of
# records/Settings.h, through which every read goes) has its row there, as "| `key` |".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t keys < <(sed -n 's/^inline constexpr [A-Za-z]*Key k[A-Za-z]*Key{"\([^"]*\)".*$/\1/p' records/Settings.h)
[ ${#keys[@]} -gt 0 ] || { echo "FAILED: no keys found in records/Settings.h" >&2; exit 1; }
missing=()
for key in "${keys[@]}"; do
  grep -qF "| \`$key\` |" README.md || missing+=("$key")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAILED: the README's table of settings lacks: ${missing[*]}" >&2
  exit 1
fi
# A key read or written by a literal name instead of its entry would escape this check.
if grep -rnE '\.(Read|Write|Given)\("' app console records --include=*.cpp; then
  echo "FAILED: a setting read by a literal key; read it through records/Settings.h" >&2
  exit 1
fi
echo "PASSED: the README's table names all ${#keys[@]} keys: ${keys[*]}"

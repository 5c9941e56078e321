#!/usr/bin/env bash
# The tables of inici.ini's keys stay true, the README's and the Czech user's guide's
# (docs/navod.md): every key the code reads (the entries of records/Settings.h, through which
# every read goes) has its row in each, as "| `key` |".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t keys < <(sed -n 's/^inline constexpr [A-Za-z]*Key k[A-Za-z]*Key{"\([^"]*\)".*$/\1/p' records/Settings.h)
[ ${#keys[@]} -gt 0 ] || { echo "FAILED: no keys found in records/Settings.h" >&2; exit 1; }
for document in README.md docs/navod.md; do
  missing=()
  for key in "${keys[@]}"; do
    grep -qF "| \`$key\` |" "$document" || missing+=("$key")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "FAILED: the table of settings in $document lacks: ${missing[*]}" >&2
    exit 1
  fi
done
# A key read or written by a literal name instead of its entry would escape this check.
if grep -rnE '\.(Read|Write|Given)\("' app console records --include=*.cpp; then
  echo "FAILED: a setting read by a literal key; read it through records/Settings.h" >&2
  exit 1
fi
echo "PASSED: the tables of README.md and docs/navod.md name all ${#keys[@]} keys: ${keys[*]}"

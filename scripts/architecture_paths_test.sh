#!/usr/bin/env bash
# docs/ARCHITECTURE.md's map stays true: every path it names in backticks exists. A name with a
# folder (`app/main.cpp`, `ui/`) is taken from the tree's root; a bare file name (`Probe.h`) must
# be some file of the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
map=${1:-docs/ARCHITECTURE.md}
files=$(git ls-files 2>/dev/null || find . -type f -not -path './build*' | sed 's|^\./||')
missing=()
checked=0
while IFS= read -r name; do
  checked=$((checked + 1))
  if [[ $name == */* ]]; then
    [ -e "$name" ] || missing+=("$name")
  else
    grep -qE "(^|/)${name//./\\.}\$" <<<"$files" || missing+=("$name")
  fi
done < <(grep -oE '`[A-Za-z0-9_./{},-]+`' "$map" | tr -d '`' |
  grep -E '(/|\.(cpp|h|sh|cmake|md|in|qrc|svg|png)|CMakeLists\.txt)$' | grep -vE '^\.|^[0-9]' |
  # `Interrupt{Posix,Windows}.cpp` names both files.
  while IFS= read -r token; do
    if [[ $token =~ ^(.*)\{([^}]*)\}(.*)$ ]]; then
      IFS=, read -ra alternatives <<<"${BASH_REMATCH[2]}"
      for a in "${alternatives[@]}"; do echo "${BASH_REMATCH[1]}$a${BASH_REMATCH[3]}"; done
    else
      echo "$token"
    fi
  done | sort -u)
[ "$checked" -gt 0 ] || { echo "FAILED: no paths found in $map" >&2; exit 1; }
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAILED: $map names paths the tree does not have: ${missing[*]}" >&2
  exit 1
fi
echo "PASSED: all $checked paths $map names exist"

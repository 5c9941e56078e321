#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says (clang-format 14); exits
# non-zero and lists each file that is not. With --fix, formats them in place instead.
#
# Usage: scripts/format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh format
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${sources[@]}"
  exit 0
fi
if ! clang-format-14 --dry-run -Werror "${sources[@]}" 2>/dev/null; then
  # Names each file once; the full differences: clang-format-14 --dry-run FILE.
  for source in "${sources[@]}"; do
    clang-format-14 --dry-run -Werror "$source" 2>/dev/null || echo "not formatted: $source"
  done
  echo "format.sh: run scripts/format.sh --fix" >&2
  exit 1
fi
echo "format.sh: ${#sources[@]} files formatted as .clang-format says"

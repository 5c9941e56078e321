#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says (clang-format 14); exits
# non-zero and lists each file that is not. With --fix, formats them in place instead.
# The sources are found in the tree itself, so a copy without git (a fresh CI checkout, an
# unpacked source archive) is checked as fully; finding none is a failure, never a pass.
#
# Usage: scripts/format.sh [--fix] [TREE]    (TREE: the project's folder, by default this one)
set -euo pipefail
fix=false
if [ "${1:-}" = "--fix" ]; then
  fix=true
  shift
fi
tree=${1:-"$(dirname "$0")/.."}
bash "$(dirname "$0")/setup.sh" format
cd "$tree"
# Build folders (build, build-windows, ...) hold generated sources and copies of others.
mapfile -t sources < <(find . \( -path './build*' -o -path './.git' -o -path './demo' \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
if [ "${#sources[@]}" -eq 0 ]; then
  echo "format.sh: no C++ sources found in $(pwd)" >&2
  exit 1
fi
if $fix; then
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

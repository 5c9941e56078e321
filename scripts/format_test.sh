#!/usr/bin/env bash
# Checks the format check itself, on small trees of its own without git: it passes a
# formatted tree, fails one with a misformatted file and names that file, and fails a tree
# with no sources at all.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A tree with the project's style and one source.
tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/link"
  cp "$here/../.clang-format" "$work/tree/"
  printf '%s' "$1" > "$work/tree/link/Sample.cpp"
}

check() {
  local want=$1 what=$2 output status
  output=$(bash "$here/format.sh" "$work/tree" 2>&1)
  status=$?
  if { [ "$want" = pass ] && [ $status -ne 0 ]; } || { [ "$want" = fail ] && [ $status -eq 0 ]; }; then
    echo "FAIL: $what: exit status $status"$'\n'"$output"
    failed=1
  fi
  echo "$output"
}

tree $'int Answer() { return 42; }\n'
check pass "a formatted tree" >/dev/null
tree $'int  Answer( ) {return 42;}\n'
# Captured first: a reader that stops at its match would break the writer's pipe.
named=$(check fail "a misformatted file")
# (check's own verdict is in that output too: it ran in a subshell.)
[[ $named != *"FAIL:"* ]] || { echo "$named"; failed=1; }
[[ $named == *"not formatted: link/Sample.cpp"* ]] ||
  { echo "FAIL: the misformatted file is not named"; failed=1; }
rm -f "$work/tree/link/Sample.cpp"
check fail "a tree without sources" >/dev/null

if ((failed)); then exit 1; fi
echo "format_test: every check passed"

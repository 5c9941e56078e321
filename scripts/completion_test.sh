#!/usr/bin/env bash
# Checks kavos's bash completion against kavos itself: the commands, each command's options,
# and every option that kavos's own help texts name, so the two cannot drift apart.
#   completion_test.sh COMPLETION_FILE KAVOS
set -uo pipefail
# shellcheck source=/dev/null
source "$1"
kavos=$2
failed=0

# What the completion offers for the words of a command line, the last one being completed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _kavos 2>/dev/null
  echo "${COMPREPLY[*]}"
}

expect() {
  local want=$1
  shift
  local got
  got=$(offered "$@")
  if [[ " $got " != *" $want "* ]]; then
    echo "FAIL: '$*' offers '$got', not '$want'"
    failed=1
  fi
}

refuse() {
  local unwanted=$1
  shift
  local got
  got=$(offered "$@")
  if [[ " $got " == *" $unwanted "* ]]; then
    echo "FAIL: '$*' offers '$unwanted'"
    failed=1
  fi
}

expect get kavos g
expect watch kavos --port 8080 w
expect --new kavos get --n
expect --json kavos -v list --
expect --yes kavos --host 127.0.0.1 delete --
expect list kavos help l
expect check kavos c
expect --json kavos check --
refuse --json kavos test --
refuse --yes kavos get --
refuse list kavos get l
expect history kavos hi
expect forget kavos f
expect --since kavos history --s
refuse --since kavos get --
refuse --json kavos forget --

# Every option a command's help names, in its usage lines or its list of options, is offered
# after that command.
for command in list get delete test watch check history forget; do
  for option in $("$kavos" "$command" --help | grep -E '^(Usage:|   or:| +-)' |
    grep -oE -- '--[a-z]+' | sort -u); do
    expect "$option" kavos "$command" --
  done
done
# Every option of the general help's option list, after any command.
for option in $("$kavos" --help | sed -n '/^Options:/,/^$/p' | grep -oE '^ +(-[a-z], )?--[a-z]+' |
  grep -oE -- '--[a-z]+'); do
  expect "$option" kavos test --
done

if ((failed)); then exit 1; fi
echo "completion: every check passed"

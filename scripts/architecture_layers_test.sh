#!/usr/bin/env bash
# The layers as drawn stay the layers as built. The build's dependencies are the DEPENDS of each
# folder's kavos_layer(NAME ... DEPENDS ...) and the kavos_ libraries in the same files'
# target_link_libraries (the programs' links). docs/ARCHITECTURE.md's diagram ("Code map") draws
# each of them as an arrow `A <- B` (B depends on A; `A <- B, C` for two), and no arrow more; the
# top CMakeLists.txt's comment draws those between the layers alone, and no arrow more.
set -euo pipefail
cd "$(dirname "$0")/.."
map=${1:-docs/ARCHITECTURE.md}
top=${2:-CMakeLists.txt}
folders=$(grep -l 'kavos_layer(' ./*/CMakeLists.txt | sed 's|^\./||')

# "DEP <- TARGET FILE LAYER", one line per dependency; LAYER says whether TARGET is a layer.
declared=$(awk '
  function flush(   n, f, j, deps, kind) {
    sub(/^[ \t]+/, "", call)
    n = split(call, f, /[ \t()]+/)
    kind = f[1]; target = f[2]; deps = 0
    for (j = 3; j <= n; j++) {
      if (kind == "kavos_layer") {
        if (f[j] == "DEPENDS") { deps = 1; continue }
        if (f[j] == "SOURCES") { deps = 0; continue }
      } else {
        deps = 1
      }
      if (deps && f[j] ~ /^kavos_/) print f[j] " <- " target " " FILENAME
    }
    call = ""
  }
  /^[ \t]*(kavos_layer|target_link_libraries)\(/ { incall = 1 }
  incall { line = $0; sub(/#.*/, "", line); call = call " " line; if (line ~ /\)/) { flush(); incall = 0 } }
' $folders)
layers=$(awk '/^[ \t]*kavos_layer\(/ { sub(/^[ \t]*kavos_layer\(/, ""); print $1 }' $folders)
[ -n "$declared" ] || { echo "FAILED: no kavos_layer DEPENDS found in $folders" >&2; exit 1; }

# The arrows of the lines given on stdin: "A <- B" each.
arrows() {
  awk '{
    line = $0; sub(/^#/, "", line); gsub(/<-+/, " <- ", line)
    n = split(line, f, /[ \t]+/)
    for (j = 2; j < n; j++) {
      if (f[j] != "<-") continue
      for (k = j + 1; k <= n; k++) {
        right = f[k]; sub(/,$/, "", right); print f[j - 1] " <- " right
        if (f[k] !~ /,$/) break
      }
    }
  }' | sort -u
}

map_drawn=$(awk '/^## /{ inmap = ($0 == "## Code map") } inmap && /^    / && /<-/' "$map" | arrows)
top_drawn=$(awk '/^function\(kavos_layer/{ exit } /^#/ && /<-/' "$top" | arrows)
[ -n "$map_drawn" ] || { echo "FAILED: $map draws no layer arrows under \"## Code map\"" >&2; exit 1; }
[ -n "$top_drawn" ] || { echo "FAILED: $top's comment draws no layer arrows" >&2; exit 1; }

all_edges=$(cut -d' ' -f1-3 <<<"$declared" | sort -u)
layer_edges=$(while read -r dep arrow target file; do
  if grep -qx "$target" <<<"$layers"; then echo "$dep $arrow $target"; fi
done <<<"$declared" | sort -u)

failures=()
check() {  # drawing, its arrows, the edges it must draw
  local where=$1 drawn=$2 edges=$3 edge file
  while IFS= read -r edge; do
    [ -n "$edge" ] || continue
    file=$(grep -F "$edge " <<<"$declared" | head -1 | cut -d' ' -f4)
    failures+=("$where does not draw $edge, which $file declares")
  done < <(comm -13 <(echo "$drawn") <(echo "$edges"))
  while IFS= read -r edge; do
    [ -n "$edge" ] || continue
    failures+=("$where draws $edge, which no folder's CMakeLists.txt declares (kavos_layer DEPENDS, target_link_libraries)")
  done < <(comm -23 <(echo "$drawn") <(echo "$edges"))
}
check "$map" "$map_drawn" "$all_edges"
check "$top" "$top_drawn" "$layer_edges"

if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "PASSED: $(wc -l <<<"$all_edges") dependencies drawn in $map as declared, $(wc -l <<<"$layer_edges") between layers in $top"

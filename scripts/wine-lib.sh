# Running the Windows build under Wine: a fresh prefix of its own, a Czech system (the ANSI code
# page 1250 in which the program reads the device's names), no Mono or Gecko to offer. Sourced,
# not run.

# Debian keeps wine64 out of the PATH.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The Czech locale for Wine, which takes the system's code page from the Unix locale; made once
# in FOLDER (Debian's package locales holds its source). Sets `czech`, a command prefix.
# Usage: make_czech_locale FOLDER
make_czech_locale() {
  local locales=$1
  if [ ! -d "$locales/cs_CZ.UTF-8" ]; then
    mkdir -p "$locales"
    localedef -i cs_CZ -f UTF-8 "$locales/cs_CZ.UTF-8"
  fi
  czech=(env LOCPATH="$locales" LC_ALL=cs_CZ.UTF-8)
}

# Makes a fresh Wine prefix in FOLDER and sets WINEPREFIX to it. Needs `czech`.
# Usage: make_wine_prefix FOLDER
make_wine_prefix() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  "${czech[@]}" "$wine" wineboot --init >/dev/null 2>&1
  add_windows_fonts "$WINEPREFIX"
}

# The faces a Windows system has (Tahoma, Courier, Symbol, Wingdings, ...), in Wine's own
# versions (Debian's fonts-wine), put where Windows keeps its fonts: Debian's Wine does not load
# them from its own folder, and without them a program sees the Linux fonts alone (Liberation
# Sans stands in for Arial and MS Sans Serif, as on Linux). Wine's bitmap faces (.fon, the
# "MS Sans Serif" bitmaps among them) are left out: Wine serves them at one height whatever
# height is asked for (the same 27-pixel "Port:" for 11, 13 and 16 pixels), so texts measured
# in them would not tell what Windows shows.
# Usage: add_windows_fonts PREFIX_FOLDER
add_windows_fonts() {
  cp /usr/share/wine/fonts/*.ttf "$1/drive_c/windows/Fonts/"
}

# A Unix path as Wine's drive Z: shows it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Ends the prefix's Wine server and every program still running in it.
stop_wine() { "$wineserver" -k 2>/dev/null || true; }

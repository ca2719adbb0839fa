#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed game headless: it must find its content
# in the share folder, not in the build, and the desktop entry and the icon must be in place.
#   install-test.sh <build folder> <cmake>
set -euo pipefail
build="$1"
cmake="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$prefix/install.log" 2>&1 || { cat "$prefix/install.log"; fail "cmake --install failed"; }
[ -x "$prefix/bin/emberfall" ] || fail "no bin/emberfall"
[ -f "$prefix/share/emberfall/content/catalogue.json" ] || fail "no content in share/emberfall"
desktop="$prefix/share/applications/emberfall.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx "StartupWMClass=emberfall" "$desktop" || fail "the desktop entry has no StartupWMClass=emberfall"
grep -qx "Exec=emberfall" "$desktop" || fail "the desktop entry does not start emberfall"
[ -f "$prefix/share/icons/hicolor/scalable/apps/emberfall.svg" ] || fail "no icon"
if command -v desktop-file-validate > /dev/null 2>&1; then desktop-file-validate "$desktop" || fail "invalid desktop entry"; fi

# Run from somewhere else, with nothing pointing at the build.
cd "$prefix"
unset EMBERFALL_CONTENT_DIR
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/emberfall" --headless --frames 120 \
    --data-dir "$prefix/data" --state-out "$prefix/state.json" > "$prefix/run.log" 2>&1 \
    || { cat "$prefix/run.log"; fail "the installed game did not run cleanly"; }
grep -q '"scene": "Game"' "$prefix/state.json" || { cat "$prefix/state.json"; fail "the installed game did not reach its first level"; }
grep -q "$build" "$prefix/data/logs/emberfall.log" && fail "the installed game read from the build folder"
echo "install test: installed and played from $prefix"

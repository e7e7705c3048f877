#!/bin/sh
# The smoke run of desktopmeasure (CTest's bench_desktopmeasure): one start of
# Klavolo as a user who has accepted the agreement, and two keystrokes, on an
# Xvfb of its own with a home of its own.  Fails when the tool fails or
# measured no main window; skips (77) without Xvfb.
#
#   smoke.sh DESKTOPMEASURE KLAVOLO "VERSION (BUILD)"
set -eu
measure=$1
program=$2
version=$3
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/desktopmeasure-smoke-XXXXXX")
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset XAUTHORITY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_IM_MODULE XMODIFIERS DBUS_SESSION_BUS_ADDRESS
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/home/runtime"
export KLAVOLO_SOUND_OUTPUT=none
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

settings="$XDG_CONFIG_HOME/Klavolo/Klavolo.json"
prepare="rm -rf '$XDG_CONFIG_HOME' '$XDG_DATA_HOME' && mkdir -p '$XDG_CONFIG_HOME/Klavolo' && printf '{\"VersionNumber\": \"%s\"}\n' '$version' > '$settings'"
"$measure" --runs 1 --main Layout --xkb-model pc104 --keys 2 --prepare "$prepare" -- "$program" >"$work/out" 2>&1 || {
  status=$?; cat "$work/out"; echo "desktopmeasure ended with status $status"; exit 1
}
cat "$work/out"
grep -q '^median: .*main_paint_ms=[0-9]' "$work/out" || { echo "no main window was measured"; exit 1; }

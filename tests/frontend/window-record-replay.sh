#!/usr/bin/env bash
# A run played in a window with --record replays headless to the hash it printed, and plays in
# a window too. Run under a display (run-with-display.sh); the window is closed as a desktop
# closes it (SIGTERM, which the window takes as a quit).
set -u
sniper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sniper" --data-dir "$work/data" play --window --record "$work/play.rec" >"$work/out" 2>&1 &
pid=$!
sleep 4
kill -TERM "$pid"
wait "$pid" || { echo "play --window --record failed:"; cat "$work/out"; exit 1; }
recorded=$(sed -n 's/.*(game hash \([0-9a-f]*\)).*/\1/p' "$work/out")
[ -n "$recorded" ] || { echo "no game hash in:"; cat "$work/out"; exit 1; }
replayed=$("$sniper" replay "$work/play.rec" | sed -n 's/^sniper: game hash //p')
[ "$recorded" = "$replayed" ] || { echo "recorded $recorded, replayed '$replayed'"; exit 1; }
"$sniper" replay "$work/play.rec" --window --until 30 || { echo "replay --window failed"; exit 1; }
echo "window recording replays to $recorded"

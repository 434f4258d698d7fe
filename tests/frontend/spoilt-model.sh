#!/usr/bin/env bash
# A model file cut short in an otherwise sound content folder: the game does not start (exit 2,
# naming the file and why, before the store is touched), in the window and for a scripted
# picture of a mission whose buildings do not read, instead of leaving them out. Run under a
# display (run-with-display.sh).
set -u
sniper=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
cut() { truncate -s $(( $(stat -c %s "$1") / 3 )) "$1"; }

# The main menu holds the shop's agents, hidden until the shop opens.
cut "$work/content/models/agent_nova.gltf"
SNIPER_CONTENT_DIR="$work/content" timeout 60 "$sniper" --data-dir "$work/data1" play --window \
  >"$work/out" 2>&1
code=$?
[ "$code" = 2 ] || { echo "play --window exited $code, not 2:"; cat "$work/out"; exit 1; }
grep -q 'models/agent_nova.gltf: .*does not read as glTF 2.0' "$work/out" ||
  { echo "no refusal naming the file:"; cat "$work/out"; exit 1; }
[ ! -e "$work/data1/prefs.db" ] || { echo "the refused start wrote a store"; exit 1; }
cp "$content/models/agent_nova.gltf" "$work/content/models/agent_nova.gltf"

cut "$work/content/models/building_office.gltf"
cat >"$work/mission.json" <<JSON
{"steps": [
  {"do": "until", "condition": {"interactable": "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}, "timeout": 60},
  {"do": "click", "path": "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"},
  {"do": "until", "condition": {"scene": "MapCity"}, "timeout": 60},
  {"do": "frames", "count": 5},
  {"do": "screenshot", "file": "$work/mission.png"}
]}
JSON
SNIPER_CONTENT_DIR="$work/content" "$sniper" --data-dir "$work/data2" run "$work/mission.json" \
  >"$work/out" 2>&1
code=$?
[ "$code" = 2 ] || { echo "run exited $code, not 2 (the picture would lack its buildings)"; cat "$work/out"; exit 1; }
grep -q 'models/building_office.gltf: .*does not read as glTF 2.0' "$work/out" ||
  { echo "no failure naming the file:"; cat "$work/out"; exit 1; }
echo "spoilt models refused"

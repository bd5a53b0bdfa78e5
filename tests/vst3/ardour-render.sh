#!/usr/bin/env bash
# A song rendered by a real VST 3 host is the renderer's: Ardour, headless, makes a session
# at 44100 Hz with one tempo, a track of the edition's channels with the plug-in on it and a
# song on the track from sample 0 (a second of silence, then the demo's pad), loads a factory
# program (and sets controls), and exports the session as 32-bit floats; gatewright-render
# renders the same file through the VST 3 bundle and through the VST 2 plug-in with the same
# tempo, program, controls and 512-frame blocks. All must be the same bits. Skips (exit 77)
# where Ardour is not installed.
#   ardour-render.sh BUNDLE RENDERER VST2_FOLDER
#
# What the session is made of, so that the plug-in's output reaches the file unchanged: the
# track's input takes nothing from outside; region and transport fades are off; fader, trim
# and master at unity; a mono track has one output, which feeds the master's left input
# (no panner), a stereo track's panner passes left and right through; no dither, no
# normalizing, no sample-rate change in the export. The song begins with a second of
# silence: Ardour has run the plug-in with its transport stopped (from the session's load
# until the export rolls), so when the song starts the slews of gate, cutoff and resonance
# stand elsewhere than in a new instance (without the silence the first 600 samples or so
# differ); within the silence they land on the pattern's values in both, and the filters
# hold nothing but zeros.
set -euo pipefail
here=$(dirname "$0")
source "$here/../common/ardour.sh"
bundle=$1
renderer=$2
vst2=$3
ardour_setup
ardour_add_vst3 "$bundle"
song_tool=(python3 "$here/../common/ardour-song.py")
song_lua=$here/../common/ardour-song.lua

# The export preset: Ardour's own format "BWAV 32float Export" (32-bit floats at the session's
# rate, no dither, no normalizing), into the file the export names.
export_dir="$ardour_work/home/.config/$(basename "$ardour_lua_tool" -lua)/export"
mkdir -p "$export_dir"
float_format_id=20b4ab09-6452-4cb3-bd66-b921cdbd2942
preset_id=9d3c4e62-1b7a-4f0e-8c55-6a2b7e4d1f20
cat >"$export_dir/gatewright-test.preset" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$preset_id" name="Gatewright test">
  <ExportFormat id="$float_format_id"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="1"/>
  </ExportFilename>
</ExportPreset>
XML

"$renderer" --synth-pad "$ardour_work/pad.wav" >/dev/null

# One song per edition: class id, channels, the VST 2 plug-in, tempo, program number and name,
# and controls set in the host after the program.
cases=(
  "6593B87ECB6C40E2BC4FB5DCAE2FD116|1|gatewright.so|128|21|Acid Ladder Line|"
  "EE54D49F3CDF4848B6004FAAD8812C06|2|gatewright-stereo.so|97|14|Swing 16ths Heavy|Filter=0.1 Cutoff=0.45 Rez=0.6"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r id channels vst2_file bpm program name controls <<<"$entry"
  read -r -a control_list <<<"$controls"
  echo "== $channels channel(s), $bpm bpm, program $program '$name'${controls:+, $controls}"
  song=$ardour_work/song-$channels
  mkdir -p "$song/input"
  frames=$("${song_tool[@]}" input "$ardour_work/pad.wav" 44100 "$channels" "$song/input")
  ardour_lua "$song_lua" make "$song/session" VST3 "$id" "$channels" "$bpm"
  grep '^TRACK' <<<"$ardour_log"
  "${song_tool[@]}" place "$song/session" song "$frames" "$song/input"/channel-*.wav
  ardour_lua_export "$song/out" "$song_lua" export "$song/session" "$frames" "$song/out" \
    "$preset_id" "$name" "${control_list[@]}"
  grep -E '^(PROGRAM|CONTROL|EXPORTED)' <<<"$ardour_log"
  exported=("$song/out"/*.wav)
  [ ${#exported[@]} -eq 1 ] && [ -f "${exported[0]}" ] || fail "Ardour exported no single file"
  render_args=(--program "$program" --bpm "$bpm" --block 512 --bits float)
  for c in "${control_list[@]}"; do render_args+=(--param "$c"); done
  "$renderer" --plugin "$bundle" "${render_args[@]}" "$song/input/song.wav" "$song/vst3.wav" \
    >/dev/null
  "$renderer" --plugin "$vst2/$vst2_file" "${render_args[@]}" "$song/input/song.wav" \
    "$song/vst2.wav" >/dev/null
  "${song_tool[@]}" compare "${exported[0]}" "$song/input/song.wav" "$song/vst3.wav" \
    "$song/vst2.wav" || fail "Ardour's song is not the renderer's"
done
echo "PASS"

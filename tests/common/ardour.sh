# Shared by the tests that run Ardour headless (sourced, not run). Ardour's Lua session tool
# runs with a private HOME in a fresh folder, so no user's settings or plug-in caches are read
# and nothing is left behind.
#
#   ardour_setup                  finds the Lua session tool (else skips with 77), makes
#                                 $ardour_work (with $ardour_work/home), removed on exit
#   ardour_add_vst3 BUNDLE        puts a copy of the bundle where Ardour looks for VST 3
#                                 plug-ins and scans it with Ardour's own scanner
#   ardour_add_lv2 BUNDLE         makes the LV2 bundle the only one Ardour sees
#   ardour_lua SCRIPT [ARGS...]   runs a Lua script in the session tool; its output is in
#                                 $ardour_log; an error ends the test with the log's tail
#   ardour_lua_export OUT_DIR SCRIPT [ARGS...]
#                                 the same for a script that exports into OUT_DIR (emptied
#                                 first), run again where Ardour crashes (see there)
#   ardour_probe TYPE ID...       the probe below: each plug-in (PluginType TYPE) on a track
#                                 of its own, its factory programs looked up by name among its
#                                 presets, one loaded, the session saved as
#                                 $ardour_work/session/probe.ardour
#   fail MESSAGE                  ends the test as failed, with the output of the last Ardour
#                                 run (its last 200 lines)

fail() {
  echo "FAIL: $*"
  if [ -n "${ardour_log:-}" ]; then
    echo "-- the output of the last Ardour run (${ardour_run:-}):"
    tail -n 200 <<<"$ardour_log"
  fi
  exit 1
}

ardour_setup() {
  ardour_lua_tool=$(command -v ardour7-lua || command -v ardour8-lua || true)
  if [ -z "$ardour_lua_tool" ]; then
    echo "SKIP: no Ardour Lua session tool (the Debian package ardour)"
    exit 77
  fi
  ardour_work=$(mktemp -d)
  trap 'rm -rf "$ardour_work"' EXIT
  mkdir -p "$ardour_work/home"
  ardour_env=(HOME="$ardour_work/home")
}

ardour_add_vst3() {
  local bundle scanner
  bundle=$(cd "$1" && pwd)
  scanner=$(ls /usr/lib/ardour*/ardour-vst3-scanner 2>/dev/null | head -n 1 || true)
  if [ -z "$scanner" ]; then
    echo "SKIP: no Ardour VST 3 scanner (the Debian package ardour)"
    exit 77
  fi
  mkdir -p "$ardour_work/vst3"
  cp -R "$bundle" "$ardour_work/vst3/Gatewright.vst3"
  # Ardour trusts its scan cache only when the plug-in is older than the cache by whole seconds.
  touch -d '-10 seconds' "$ardour_work/vst3/Gatewright.vst3/Contents"/*/*.so
  env "${ardour_env[@]}" LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 120 "$scanner" -f \
    "$ardour_work/vst3/Gatewright.vst3" >"$ardour_work/scan.log" 2>&1 || {
    tail -20 "$ardour_work/scan.log"
    fail "Ardour's VST 3 scanner failed"
  }
  ardour_env+=(VST3_PATH="$ardour_work/vst3")
}

ardour_add_lv2() {
  mkdir -p "$ardour_work/lv2"
  ln -s "$(cd "$1" && pwd)" "$ardour_work/lv2/gatewright.lv2"
  ardour_env+=(LV2_PATH="$ardour_work/lv2")
}

ardour_lua() {
  local status=0
  ardour_run="$(basename "$ardour_lua_tool") $(basename "$1") ${*:2}"
  ardour_log=$(env "${ardour_env[@]}" timeout 300 "$ardour_lua_tool" "$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$ardour_lua_tool ended with status $status in $(basename "$1")"
}

# Ardour 7.3's export now and then corrupts its heap and dies (SIGABRT or SIGSEGV, at the
# end, while it takes its export graph down; the file is complete by then), with or without
# a plug-in in the session: seen in 5 of 42 exports of a session with no plug-in at all and
# in 4 of 10 with ours, through the Lua tool as through ardour7-export, never under valgrind
# (which reports no error, with or without our plug-in). Such a run is run again, up to
# eight runs in all, and says so; any other error, and a crash in every run, fails.
ardour_lua_export() {
  local out=$1 run status
  shift
  ardour_run="$(basename "$ardour_lua_tool") $(basename "$1") ${*:2}"
  for run in 1 2 3 4 5 6 7 8; do
    rm -rf "$out"
    mkdir -p "$out"
    status=0
    ardour_log=$(env "${ardour_env[@]}" timeout 300 "$ardour_lua_tool" "$@" 2>&1) || status=$?
    [ "$status" -eq 0 ] && return 0
    if [ "$status" -ne 134 ] && [ "$status" -ne 139 ]; then
      fail "$ardour_lua_tool ended with status $status in $(basename "$1")"
    fi
    echo "note: Ardour crashed in its export (status $status, run $run of 8):" \
      "$(tail -1 <<<"$ardour_log")"
  done
  fail "Ardour crashed in all eight runs of its export"
}

# Prints, for each plug-in, "LOADED ID NAME controls N" (or "MISSING ID"); for each factory
# program (the names in the factory bank's source text, 1..30) found among its presets by
# name, "PROGRAM ID N URI user BOOL NAME"; and where "Trance Gate 8ths" is found,
# "PRESET ID user BOOL loaded BOOL".
ardour_probe() {
  local type=$1 common
  shift
  common=$(dirname "${BASH_SOURCE[0]}")
  sed -n 's/^program //p' "$common/../../resources/factory/programs.txt" >"$ardour_work/programs"
  [ "$(wc -l <"$ardour_work/programs")" -eq 30 ] ||
    fail "the factory bank's text does not name 30 programs"
  ardour_lua "$common/ardour-probe.lua" "$ardour_work/session" "$type" "$ardour_work/programs" "$@"
  grep -E "^(LOADED|PRESET|MISSING)" <<<"$ardour_log" || true
  echo "$(grep -c '^PROGRAM ' <<<"$ardour_log" || true) programs found by name in all"
}

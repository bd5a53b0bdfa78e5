#!/usr/bin/env bash
# Checks the LV2 bundle's Turtle files: sord_validate against the LV2 schemas reports no
# error, and lv2info lists both plug-ins with every port under its stable symbol and all 30
# presets.
#   check-turtle.sh BUNDLE [SCHEMA_DIR]   (SCHEMA_DIR: where lv2-dev put the schemas)
set -euo pipefail
bundle=$1
schemas=${2:-/usr/lib/lv2}
fail() { echo "FAIL: $*" >&2; exit 1; }

specs="atom buf-size core data-access dynmanifest event instance-access log midi morph
  options parameters patch port-groups port-props presets resize-port schemas state time ui
  units uri-map urid worker"
schema_files=()
for s in $specs; do
  [ -d "$schemas/$s.lv2" ] || fail "the LV2 schema $schemas/$s.lv2 is missing (lv2-dev)"
  schema_files+=("$schemas/$s.lv2"/*.ttl)
done
report=$(sord_validate "${schema_files[@]}" "$bundle"/*.ttl 2>&1) || fail "sord_validate: $report"
echo "$report"
grep -q "^Found 0 errors" <<<"$report" || fail "sord_validate reported: $report"
[ "$(grep -vc "^Found 0 errors" <<<"$report")" -eq 0 ] || fail "sord_validate said more: $report"

# lv2info on the bundle alone.
path=$(mktemp -d)
trap 'rm -rf "$path"' EXIT
ln -s "$(cd "$bundle" && pwd)" "$path/gatewright.lv2"
export LV2_PATH=$path
listed=$(lv2ls)
for uri in urn:brightloom:gatewright urn:brightloom:gatewright-stereo; do
  grep -qx "$uri" <<<"$listed" || fail "lv2ls does not list $uri: $listed"
done

# The symbols every host stores automation and presets under, in port order.
controls="mix vsmooth fsmooth factor shuffle cutoff resonance pattern filter"
for row in vol cut rez; do
  for step in $(seq 1 16); do controls+=" $row$step"; done
done
check_ports() {
  local uri=$1 expected=$2 info symbols
  info=$(lv2info "$uri" 2>&1) || fail "lv2info $uri: $info"
  symbols=$(awk '/^\tPort [0-9]+:/{port=$2} /^\t\tSymbol:/{print port, $2}' <<<"$info" | tr -d ':')
  local want="" i=0
  for s in $expected; do want+="$i $s"$'\n'; i=$((i + 1)); done
  [ "$symbols"$'\n' = "$want" ] || fail "$uri: ports differ:"$'\n'"$(diff <(echo "$want") <(echo "$symbols"))"
  local presets
  presets=$(awk '/^\tPresets:/{on=1; next} on && /^\t +[^ ]/{n++; next} {on=0} END{print n+0}' <<<"$info")
  [ "$presets" -eq 30 ] || fail "$uri: $presets presets listed, not 30"
  echo "$uri: $i ports, $presets presets"
}
check_ports urn:brightloom:gatewright "$controls time in out"
check_ports urn:brightloom:gatewright-stereo "$controls time in_l in_r out_l out_r"
echo "PASS"

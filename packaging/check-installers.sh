#!/usr/bin/env bash
# Checks the installers through their real use: the Windows setup program installed, loaded,
# installed again and uninstalled in a fresh 64-bit Wine prefix; the Debian package's fields,
# contents and lintian, and the package installed into a temporary root and loaded from
# there; the tarball's install.sh into a temporary folder and back out. The installed
# binaries are loaded by the gatewright-info built beside each.
# Usage (from the top of the tree): check-installers.sh VERSION RELEASE_FOLDER KIND:FILE...
# with the built plug-ins as make-installers.sh takes them. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
source packaging/plugin-list.sh
version=$1
release=$2
shift 2
read_plugin_list "$@" || exit 1
setup=$release/Gatewright-$version-windows-setup.exe
deb=$release/gatewright_${version}_amd64.deb
tarball=$release/Gatewright-$version-linux-x86_64.tar.gz
bank=resources/factory/BLM-Gatewright-default.fxb
guide_name="Gatewright User's Guide.html"
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >"$work/last.log" 2>&1; then
    passed=$((passed + 1))
  else
    echo "installer check failed: $what"
    sed 's/^/    /' "$work/last.log" | head -n 20
    failed=$((failed + 1))
  fi
}
work=$(mktemp -d)
source scripts/wine-env.sh
trap 'wine_env_cleanup; rm -rf "$work"' EXIT

sed -n 's/^program //p' resources/factory/programs.txt >"$work/factory-names"

# loads_factory_bank HOST PLUGIN: the host loads the plug-in with no message box and no load
# error, and lists the factory programs' names.
loads_factory_bank() {
  local host=$1 plugin=$2 info
  info=$("${@:3}" "$host" "$plugin" </dev/null 2>&1 | tr -d '\r') || { echo "$info"; return 1; }
  if grep -qiE "message box|load error" <<<"$info"; then echo "$info"; return 1; fi
  sed -n '/^programs:/,$p' <<<"$info" | sed -n 's/^ \+[0-9]\+ //p' >"$work/names"
  diff "$work/factory-names" "$work/names"
}
# same_files FOLDER NAME...: the folder holds exactly these files.
same_files() {
  local folder=$1
  shift
  diff <(cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | sort) <(printf '%s\n' "$@" | sort)
}
names_of() { local f; for f in "$@"; do basename "$f"; done; }

# ---- Windows -----------------------------------------------------------------------------
dlls64=("${win64_plugins[@]}")
dlls32=("${win32_plugins[@]}")

# A display, so that a message box would appear and be caught by gatewright-info.
[ -n "${DISPLAY:-}" ] || start_xvfb
start_wine "$work/prefix" win64
unix() { winepath -u "$1" 2>/dev/null; }
wine_quiet() { wine "$@" </dev/null >/dev/null 2>&1; }
# The setup program runs from a folder of the check's own, where it writes its log.
mkdir -p "$work/setup"
cp "$setup" "$work/setup/"
setup=$work/setup/$(basename "$setup")
setup_log=$work/setup/$(basename "$setup" .exe).log
# A Unix path as the prefix's Z: drive (the whole file system) names it, without asking Wine.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# run_setup 'ARGUMENTS': the setup program with its arguments exactly as typed in a console,
# from a .bat file as a user's script runs it (NSIS wants /D= unquoted even with spaces,
# which Wine's own quoting of arguments would add).
run_setup() {
  printf '@"%s" %s\r\n@exit /b %%errorlevel%%\r\n' "$(windows_path "$setup")" "$1" >"$work/setup.bat"
  wine_quiet cmd /c "$(windows_path "$work/setup.bat")"
}
# run_setup_through_cmd 'ARGUMENTS': the same line given to cmd /c "...", as scripts and
# other shells pass it.
run_setup_through_cmd() {
  printf '@cmd /c ""%s" %s"\r\n@exit /b %%errorlevel%%\r\n' "$(windows_path "$setup")" "$1" \
    >"$work/setup.bat"
  wine_quiet cmd /c "$(windows_path "$work/setup.bat")"
}
reg_value() {  # reg_value KEY VALUE VIEW: the value's data, or failure
  wine reg query "$1" /v "$2" "/reg:$3" </dev/null 2>/dev/null |
    sed -nE "s/^ +$2 +REG_[A-Z_]+ +(.*)\r?$/\1/p" | tr -d '\r' | grep .
}
key_absent() { ! wine reg query "$1" "/reg:$2" </dev/null >/dev/null 2>&1; }
product_key='HKLM\SOFTWARE\brightloom\Gatewright Demo'
vendor_key='HKLM\SOFTWARE\brightloom'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gatewright'
default64='C:\Program Files\VSTPlugins\Gatewright'
default32='C:\Program Files (x86)\VSTPlugins\Gatewright'
custom64='C:\Audio Plugins\Gatewright 64'
custom32='C:\Audio Plugins\Gatewright 32'
long_folder="C:\\$(printf 'x%.0s' $(seq 1 200))"
start_menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Gatewright'

# installed_as_built MAIN_FOLDER FOLDER32 [NAME...]: both folders hold exactly the built files
# (and the named files of the user's).
installed_as_built() {
  local main32 main64 f
  main64=$(unix "$1") main32=$(unix "$2")
  shift 2
  same_files "$main64" $(names_of "${dlls64[@]}") "$(basename "$bank")" "$guide_name" \
    uninstall.exe "$@" &&
    same_files "$main32" $(names_of "${dlls32[@]}") "$(basename "$bank")" "$@" || return 1
  for f in "${dlls64[@]}" "$bank"; do cmp "$f" "$main64/$(basename "$f")" || return 1; done
  for f in "${dlls32[@]}" "$bank"; do cmp "$f" "$main32/$(basename "$f")" || return 1; done
}
# registry_points_at MAIN_FOLDER FOLDER32: each view's value names its folder, which holds
# the factory bank.
registry_points_at() {
  [ "$(reg_value "$product_key" path 64)" = "$1" ] &&
    [ "$(reg_value "$product_key" path 32)" = "$2" ] &&
    cmp "$bank" "$(unix "$(reg_value "$product_key" path 64)")/$(basename "$bank")" &&
    cmp "$bank" "$(unix "$(reg_value "$product_key" path 32)")/$(basename "$bank")"
}
add_remove_entry() {  # add_remove_entry MAIN_FOLDER
  [ "$(reg_value "$uninstall_key" DisplayName 64)" = Gatewright ] &&
    [ "$(reg_value "$uninstall_key" DisplayVersion 64)" = "$version" ] &&
    [ "$(reg_value "$uninstall_key" Publisher 64)" = brightloom ] &&
    [ "$(reg_value "$uninstall_key" UninstallString 64)" = "\"$1\\uninstall.exe\"" ] &&
    [ $(($(reg_value "$uninstall_key" EstimatedSize 64))) -gt 0 ]
}
installed_dlls_load() {  # installed_dlls_load MAIN_FOLDER FOLDER32
  local dll
  for dll in "${dlls64[@]}"; do
    loads_factory_bank "$(dirname "$dll")/gatewright-info.exe" "$1\\$(basename "$dll")" wine ||
      return 1
  done
  for dll in "${dlls32[@]}"; do
    loads_factory_bank "$(dirname "$dll")/gatewright-info.exe" "$2\\$(basename "$dll")" wine ||
      return 1
  done
}
# uninstall MAIN_FOLDER: the silent uninstaller, which copies itself away and returns at
# once; done when the Add/Remove entry, its last step, is gone and its process has ended.
uninstall() {
  wine_quiet "$1\\uninstall.exe" /S || return 1
  local i
  for i in $(seq 1 120); do
    key_absent "$uninstall_key" 64 && break
    sleep 0.25
  done
  key_absent "$uninstall_key" 64 && wait_for_setup_processes
}
# The uninstaller's copy runs as Un_A.exe (Au_.exe) from the temporary folder.
wait_for_setup_processes() {
  local i
  for i in $(seq 1 120); do
    uninstaller_running || return 0
    sleep 0.25
  done
  return 1
}
uninstaller_running() {  # a process of this prefix runs the uninstaller's copy
  local proc
  for proc in /proc/[0-9]*; do
    tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -qiE 'un_a\.exe|au_\.exe' && return 0
  done
  return 1
}
# nothing_left FOLDER...: no folder (nor the folder above it, which setup made), no value,
# no Add/Remove entry, no Start-menu entry.
nothing_left() {
  [ ! -e "$(unix "$start_menu")" ] || { echo "the Start-menu entry is left"; return 1; }
  no_folders "$@" &&
    key_absent "$vendor_key" 64 && key_absent "$vendor_key" 32 && key_absent "$uninstall_key" 64
}
no_folders() {  # no_folders FOLDER...: neither the folders nor the folders above them
  local folder
  for folder in "$@"; do
    [ ! -e "$(unix "$folder")" ] || { echo "$folder is left"; return 1; }
    [ ! -e "$(unix "${folder%\\*}")" ] || [ "${folder%\\*}" = 'C:' ] ||
      { echo "${folder%\\*} is left"; return 1; }
  done
}
only_users_files_left() {  # only_users_files_left MAIN_FOLDER FOLDER32
  same_files "$(unix "$1")" my-program.fxp && same_files "$(unix "$2")" my-program.fxp &&
    key_absent "$vendor_key" 64 && key_absent "$vendor_key" 32 && key_absent "$uninstall_key" 64
}
# refused 'ARGUMENTS' CODE: setup ends with this exit code and installs nothing.
refused() {
  run_setup "$1"
  local status=$?
  [ "$status" -eq "$2" ] || { echo "exit code $status, not $2"; return 1; }
  nothing_left "$default64" "$default32" "$custom64" "$custom32" "$long_folder"
}
reinstall_in_place() {  # reinstall_in_place MAIN_FOLDER FOLDER32: setup /S keeps the folders
  run_setup /S && installed_as_built "$1" "$2" && [ ! -e "$(unix "$default64")" ] &&
    [ ! -e "$(unix "$default32")" ]
}
with_windows_version() {  # with_windows_version VERSION COMMAND...
  local status
  wine_quiet winecfg -v "$1"
  "${@:2}"
  status=$?
  wine_quiet winecfg -v win10
  return $status
}

check "the setup program asks for administrator rights" \
  grep -aq 'level="requireAdministrator"' "$setup"
check "a silent install with the default folders succeeds" run_setup /S
check "the default folders hold exactly the built files" \
  installed_as_built "$default64" "$default32"
check "both registry views point at folders holding the bank" \
  registry_points_at "$default64" "$default32"
check "Add/Remove Programs lists Gatewright" add_remove_entry "$default64"
# vst3_installed yes|no: the 64-bit VST 3 bundle in Common Files\VST3 holds exactly its
# built files (yes), or is gone (no).
vst3_installed() {
  local bundle
  bundle=$(unix 'C:\Program Files\Common Files\VST3\Gatewright.vst3')
  if [ "$1" = no ]; then [ ! -e "$bundle" ]; return; fi
  for built in "${vst3win_bundles[@]}"; do
    diff -r "$built" "$bundle" >/dev/null || return 1
  done
  [ ${#vst3win_bundles[@]} -gt 0 ]
}
[ ${#vst3win_bundles[@]} -eq 0 ] ||
  check "the VST 3 bundle is in Common Files\VST3, as built" vst3_installed yes
check "each installed DLL loads its factory bank without a message box" \
  installed_dlls_load "$default64" "$default32"
# carries_own_icon EXE: the product's icon (its 48-pixel image, as drawn) is in the program.
carries_own_icon() {
  perl -e '
    local $/; open(my $i, "<:raw", $ARGV[0]) or die; my $ico = <$i>;
    open(my $e, "<:raw", $ARGV[1]) or die; my $exe = <$e>;
    my ($size, $offset) = unpack("VV", substr($ico, 6 + 8, 8));
    exit(index($exe, substr($ico, $offset + 40, $size - 40)) >= 0 ? 0 : 1);' \
    resources/release/setup.ico "$1"
}
check "the setup program carries the product's own icon" carries_own_icon "$setup"
check "the uninstaller carries the product's own icon" \
  carries_own_icon "$(unix "$default64")/uninstall.exe"
# start_menu_guide: the Start menu's entry for the guide points at the installed guide.
start_menu_guide() {
  perl -e '
    local $/; open(my $l, "<:raw", $ARGV[0]) or die "no entry $ARGV[0]\n"; my $lnk = <$l>;
    (my $wide = $ARGV[1]) =~ s/(.)/$1\0/gs;
    exit(index($lnk, $ARGV[1]) >= 0 || index($lnk, $wide) >= 0 ? 0 : 1);' \
    "$(unix "$start_menu")/Gatewright User's Guide.lnk" "$guide_name"
}
check "the Start menu has an entry for the user's guide" start_menu_guide
clap_folder=$(unix 'C:\Program Files\Common Files\CLAP')
for clap in "${clap_win64[@]}"; do
  check "the CLAP file is installed in the 64-bit Common Files' CLAP folder" \
    cmp "$clap" "$clap_folder/$(basename "$clap")"
done
echo "user's bank" >"$(unix "$default64")/my-program.fxp"
echo "user's bank" >"$(unix "$default32")/my-program.fxp"
check "installing over the installation succeeds" run_setup /S
check "the installation over it has the built files and the user's" \
  installed_as_built "$default64" "$default32" my-program.fxp
check "the silent uninstaller ends" uninstall "$default64"
check "the uninstaller leaves only the user's files" only_users_files_left "$default64" "$default32"
[ ${#clap_win64[@]} -eq 0 ] ||
  check "the uninstaller removes the CLAP file and its emptied folder" \
    bash -c "[ ! -e '$clap_folder' ]"
[ ${#vst3win_bundles[@]} -eq 0 ] ||
  check "the uninstaller removes the VST 3 bundle" vst3_installed no
rm -rf "$(unix "${default64%\\*}")" "$(unix "${default32%\\*}")"

check "a silent install into folders given on the command line succeeds" \
  run_setup "/S /VST32=\"$custom32\" /D=$custom64"
check "the given folders hold exactly the built files" installed_as_built "$custom64" "$custom32"
check "both registry views point at the given folders" registry_points_at "$custom64" "$custom32"
check "the DLLs installed there load their factory bank" installed_dlls_load "$custom64" "$custom32"
check "a second install upgrades in place, in the folders of the first" \
  reinstall_in_place "$custom64" "$custom32"
check "the silent uninstaller ends" uninstall "$custom64"
check "the uninstaller leaves no file, value or Add/Remove entry" \
  nothing_left "$custom64" "$custom32"

# ---- the folder options as a table, through a .bat file and through cmd /c -------------
q64='C:\VST 64\Gatewright'
q32='C:\VST 32\Gatewright'
# Forms that install, each into the folders it names (cleaned), then uninstalled: NAME|ARGS
accepted_forms=(
  "quotes around the value, as cmd passes them|/S /VST32=\"$q32\" /D=$q64"
  "quotes around the whole option, as PowerShell passes them|/S \"/VST32=$q32\" /D=$q64"
  "spaces and a trailing backslash inside the quotes|/S /VST32=\" $q32\\\" /D=$q64"
)
installs_into() {  # installs_into RUNNER 'ARGUMENTS' MAIN_FOLDER FOLDER32
  "$1" "$2" || { echo "exit code $?"; return 1; }
  installed_as_built "$3" "$4" && registry_points_at "$3" "$4" && uninstall "$3" &&
    nothing_left "$3" "$4"
}
for runner in run_setup run_setup_through_cmd; do
  for form in "${accepted_forms[@]}"; do
    check "$runner: ${form%%|*}" installs_into "$runner" "${form#*|}" "$q64" "$q32"
  done
done
# Forms refused with an earlier installation present, which stays as it was; each refusal
# has its line in the log beside the setup program: NAME|CODE|ARGS|WORDS OF THE LOG LINE
refused_forms=(
  "/D= quoted as a whole|5|/S \"/D=$q64\"|without quotes"
  "/D= with its folder quoted|5|/S /D=\"$q64\"|without quotes"
  "/D= before other options|5|/D=$q64 /S|must come last"
  "a folder with spaces, unquoted|7|/S /VST32=$q32 /D=C:\Other|is no option"
  "an unknown option|7|/S /VST64=$q64|is no option"
  "/VST32= given twice|7|/S /VST32=C:\A /VST32=C:\B|given twice"
  "a folder too long for the registry value|5|/S /D=$long_folder|at most 199"
  "a 32-bit folder too long|5|/S /VST32=$long_folder|at most 199"
  "the same folder twice|5|/S /VST32=\"$q64\" /D=$q64|two different folders"
  "the same folder in other letters and with a backslash|5|/S /VST32=\"c:\vst 64\gatewright\\\" /D=$q64|two different folders"
  "a folder that is no whole path|5|/S /VST32=plugins|whole folder"
  "/D= with no folder|5|/S /D=|names no folder"
  "the README's studio command without a drive D:|6|/S /VST32=\"D:\VST 32\Gatewright\" /D=D:\VST 64\Gatewright|cannot write"
)
# refused_keeping RUNNER 'ARGUMENTS' CODE WORDS: that exit code, the reason in the log, and
# the earlier installation (in the default folders) whole.
refused_keeping() {
  local before status
  before=$(cat "$setup_log" 2>/dev/null | wc -l)
  "$1" "$2"
  status=$?
  [ "$status" -eq "$3" ] || { echo "exit code $status, not $3"; return 1; }
  tail -n +$((before + 1)) "$setup_log" | tr -d '\r' | grep -F "refused (exit code $3)" |
    grep -qF "$4" || { echo "no such refusal in the log:"; tr -d '\r' <"$setup_log" | tail -n 3; return 1; }
  installed_as_built "$default64" "$default32" && registry_points_at "$default64" "$default32" &&
    add_remove_entry "$default64" && start_menu_guide && no_folders "$q64" "$q32"
}
check "an earlier installation for the refused forms" run_setup /S
for runner in run_setup run_setup_through_cmd; do
  for form in "${refused_forms[@]}"; do
    IFS='|' read -r name code arguments words <<<"$form"
    check "$runner refuses $name (exit code $code), the earlier installation stays" \
      refused_keeping "$runner" "$arguments" "$code" "$words"
  done
done
check "the silent uninstaller ends" uninstall "$default64"
check "the uninstaller leaves no file, value, Add/Remove entry or VSTPlugins folder" \
  nothing_left "$default64" "$default32"

# The setup's pages, driven through the display: a folder typed on each.
typed64='C:\Typed Folders\Gatewright 64'
typed32='C:\Typed Folders\Gatewright 32'
# setup_window TITLE_PATTERN: waits until a window so named has the keyboard focus (keys sent
# before that would be lost).
setup_window() {
  local i
  for i in $(seq 1 80); do
    [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" =~ $1 ]] && return 0
    sleep 0.25
  done
  echo "no window named $1 has the focus (it is '$(xdotool getwindowfocus getwindowname 2>&1)')"
  return 1
}
# A setup that did not show what was expected is ended with every program of this prefix, so
# that waiting for it cannot hang; the prefix's server is started again for the next checks.
end_stuck_setup() {
  wineserver -k >/dev/null 2>&1
  start_wine "$WINEPREFIX" "$WINEARCH"
  return 1
}
# wait_for_setup PID: the setup's exit status; a setup still running after a minute is ended.
wait_for_setup() {
  local i
  for i in $(seq 1 240); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.25
  done
  kill -0 "$1" 2>/dev/null && { echo "the setup did not end"; end_stuck_setup; }
  wait "$1"
}
install_through_pages() {
  local status
  wine "$setup" </dev/null >/dev/null 2>&1 &
  local pid=$!
  setup_window "Setup: Welcome" && xdotool key Return &&
    setup_window "Setup: Installation Folder" &&
    xdotool key ctrl+a type --delay 5 "$typed64" && xdotool key Return && sleep 0.5 &&
    xdotool key ctrl+a type --delay 5 "$typed32" && xdotool key Return &&
    setup_window "Setup: Completed" && xdotool key Return
  status=$?
  [ "$status" -eq 0 ] || end_stuck_setup
  wait_for_setup "$pid" && [ "$status" -eq 0 ]
}
# accept_pages 'ARGUMENTS': the setup with these options, every page taken as it shows.
accept_pages() {
  local status
  run_setup "$1" &
  local pid=$!
  setup_window "Setup: Welcome" && xdotool key Return &&
    setup_window "Setup: Installation Folder" && sleep 0.5 && xdotool key Return && sleep 0.5 &&
    xdotool key Return && setup_window "Setup: Completed" && xdotool key Return
  status=$?
  [ "$status" -eq 0 ] || end_stuck_setup
  wait_for_setup "$pid" && [ "$status" -eq 0 ]
}
cleaned64='C:\Typed Folders\Cleaned 64'
cleaned32='C:\Typed Folders\Cleaned 32'
check "the pages show the command line's folders cleaned, and install there" \
  accept_pages "/VST32=\" $cleaned32\\\" /D=$cleaned64\\"
check "the cleaned folders are registered" registry_points_at "$cleaned64" "$cleaned32"
check "the silent uninstaller ends" uninstall "$cleaned64"
check "the setup's pages install into the folders typed on them" install_through_pages
check "the typed folders hold exactly the built files" installed_as_built "$typed64" "$typed32"
check "both registry views point at the typed folders" registry_points_at "$typed64" "$typed32"
check "the silent uninstaller ends" uninstall "$typed64"
check "the uninstaller leaves no file, value or Add/Remove entry" nothing_left "$typed64" "$typed32"

# An earlier version with a DLL that this one no longer has: installing this one over it
# leaves none of the earlier files.
make_earlier_setup() {
  mkdir -p "$work/earlier" && cp "${dlls32[0]}" "$work/earlier/GatewrightRetired.dll" &&
    echo "<p>earlier guide</p>" >"$work/earlier/guide.html" &&
    bash packaging/windows/make-setup.sh --version 0.9.0 --bank "$bank" \
      --guide "$work/earlier/guide.html" --out "$work/earlier/Gatewright-0.9.0-windows-setup.exe" \
      --dll32 "${dlls32[0]}" --dll32 "$work/earlier/GatewrightRetired.dll"
}
upgrades_earlier_version() {
  local current_setup=$setup
  setup=$work/earlier/Gatewright-0.9.0-windows-setup.exe
  run_setup /S
  local status=$?
  setup=$current_setup
  [ "$status" -eq 0 ] && [ -f "$(unix "$default32")/GatewrightRetired.dll" ] &&
    [ "$(reg_value "$uninstall_key" DisplayVersion 64)" = 0.9.0 ] &&
    run_setup /S && installed_as_built "$default64" "$default32" && add_remove_entry "$default64"
}
check "an earlier version's setup program is made" make_earlier_setup
check "installing over an earlier version leaves only this version's files" \
  upgrades_earlier_version
check "the silent uninstaller ends" uninstall "$default64"
check "the uninstaller leaves no file, value or Add/Remove entry" \
  nothing_left "$default64" "$default32"

check "a folder too long for the plug-ins' registry value is refused" \
  refused "/S /D=$long_folder" 5
check "one folder for both architectures is refused" \
  refused "/S /VST32=\"$custom64\" /D=$custom64" 5
check "Windows older than 7 is refused" with_windows_version vista refused /S 3
refused_with_a_message() {  # the setup without /S: a message box, then exit code 3
  wine "$setup" </dev/null >/dev/null 2>&1 &
  local pid=$! status
  setup_window "^Gatewright .* Setup$" && xdotool key Return || end_stuck_setup
  wait_for_setup "$pid"
  status=$?
  [ "$status" -eq 3 ] || { echo "exit code $status, not 3"; return 1; }
  nothing_left "$default64" "$default32"
}
check "Windows older than 7 is refused with a message" \
  with_windows_version vista refused_with_a_message
stop_wine

# 32-bit Windows: one folder, that of the 32-bit DLLs, and one registry view.
start_wine "$work/prefix32" win32
only32='C:\Program Files\VSTPlugins\Gatewright'
installed_on_32_bit_windows() {
  local folder f
  folder=$(unix "$only32")
  same_files "$folder" $(names_of "${dlls32[@]}") "$(basename "$bank")" "$guide_name" \
    uninstall.exe || return 1
  for f in "${dlls32[@]}" "$bank"; do cmp "$f" "$folder/$(basename "$f")" || return 1; done
  [ "$(reg_value "$product_key" path 32)" = "$only32" ] && add_remove_entry "$only32"
}
refused_keeping32() {  # refused_keeping32 'ARGUMENTS': exit code 7, the installation whole
  run_setup "$1"
  local status=$?
  [ "$status" -eq 7 ] || { echo "exit code $status, not 7"; return 1; }
  tr -d '\r' <"$setup_log" | tail -n 1 | grep -qF "no use on 32-bit Windows" &&
    installed_on_32_bit_windows
}
installed_32_bit_dlls_load() {
  local dll
  for dll in "${dlls32[@]}"; do
    loads_factory_bank "$(dirname "$dll")/gatewright-info.exe" "$only32\\$(basename "$dll")" wine ||
      return 1
  done
}
check "32-bit Windows: a silent install succeeds" run_setup /S
check "32-bit Windows: one folder holds the DLLs, the bank and the guide, and is registered" \
  installed_on_32_bit_windows
check "32-bit Windows: the installed DLLs load their factory bank" installed_32_bit_dlls_load
check "32-bit Windows: /VST32= is refused, there being one folder" \
  refused_keeping32 '/S /VST32=C:\VST\Gatewright'
check "32-bit Windows: the silent uninstaller ends" uninstall "$only32"
check "32-bit Windows: the uninstaller leaves no file, value or Add/Remove entry" \
  nothing_left "$only32"
stop_wine

# ---- Linux -------------------------------------------------------------------------------
sos=("${linux_plugins[@]}")
lintian_log=$work/lintian.log
deb_field() { dpkg-deb -f "$deb" "$1"; }
deb_fields() {
  [ "$(deb_field Package)" = gatewright ] && [ "$(deb_field Version)" = "$version" ] &&
    [ "$(deb_field Architecture)" = amd64 ] && [ "$(deb_field Section)" = sound ] &&
    [ "$(deb_field Installed-Size)" -gt 0 ] && deb_field Maintainer | grep -q '<.*@.*>' &&
    deb_field Depends | grep -q 'libc6 (>=' && deb_field Depends | grep -q 'libstdc++6'
}
deb_contents() {
  diff <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort) \
    <({ names_of "${sos[@]}" "$bank" | sed 's|^|usr/lib/vst/gatewright/|'
        for bundle in "${lv2_bundles[@]}"; do
          (cd "$bundle" && ls -1) | sed "s|^|usr/lib/lv2/$(basename "$bundle")/|"
        done
        for clap in "${clap_linux[@]}"; do echo "usr/lib/clap/$(basename "$clap")"; done
        for bundle in "${vst3_bundles[@]}"; do
          (cd "$bundle" && find . -type f | sed 's|^\./||') |
            sed "s|^|usr/lib/vst3/$(basename "$bundle")/|"
        done
        printf '%s\n' usr/bin/gatewright-render usr/share/man/man1/gatewright-render.1.gz \
          usr/share/doc/gatewright/copyright usr/share/doc/gatewright/changelog.gz \
          usr/share/doc/gatewright/guide.html; } | sort)
}
lintian_no_errors() {
  lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$lintian_log"
  [ "${PIPESTATUS[0]}" -eq 0 ]
}
root=$work/root
# description HOST PLUGIN: what a host sees of the plug-in, from its name to its flags.
description() { "$1" "$2" 2>/dev/null | sed -n '/^effect name:/,/^flags:/p'; }
# The package's binaries are stripped, so each is compared with its build by what a host
# sees of it; then it loads its factory bank from the package's folder.
installed_sos_load() {
  local so host installed
  cmp "$bank" "$root/usr/lib/vst/gatewright/$(basename "$bank")" || return 1
  for so in "${sos[@]}"; do
    host=$(dirname "$so")/gatewright-info
    installed=$root/usr/lib/vst/gatewright/$(basename "$so")
    diff <(description "$host" "$so") <(description "$host" "$installed") &&
      description "$host" "$so" | grep -q '^unique ID:' &&
      loads_factory_bank "$host" "$installed" || return 1
  done
}
installed_renderer_finds_plugin() {
  local listing
  listing=$("$root/usr/bin/gatewright-render" --list 2>&1) || { echo "$listing"; return 1; }
  grep -q "$root/usr/lib/vst/gatewright/gatewright.so" <<<"$listing" &&
    grep -q "Trance Gate 8ths" <<<"$listing"
}
# The installed LV2 bundle: the renderer lists its programs through it, for each edition.
installed_lv2_bundle_renders() {
  local bundle uri listing
  for bundle in "${lv2_bundles[@]}"; do
    for uri in urn:brightloom:gatewright urn:brightloom:gatewright-stereo; do
      listing=$("$root/usr/bin/gatewright-render" \
        --plugin "$root/usr/lib/lv2/$(basename "$bundle")#$uri" --list 2>&1) ||
        { echo "$listing"; return 1; }
      grep -q "^id: *$uri\$" <<<"$listing" && grep -q "Trance Gate 8ths" <<<"$listing" ||
        { echo "$listing"; return 1; }
    done
  done
}
man_page_lists_every_option() {
  local page option missing=0
  local man_page=$root/usr/share/man/man1/gatewright-render.1.gz
  man --warnings -l "$man_page" 2>&1 >/dev/null | grep . && return 1
  page=$(zcat "$man_page" | sed 's/\\-/-/g')
  for option in $("$root/usr/bin/gatewright-render" --help | grep -oE -- '--[a-z][a-z-]+' |
      sort -u); do
    grep -qF -- "$option" <<<"$page" || { echo "the man page lacks $option"; missing=1; }
  done
  return $missing
}
dpkg_root_install_and_remove() {
  local r=$work/dpkg-root
  mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates" && touch "$r/var/lib/dpkg/status" &&
    dpkg --root="$r" --force-depends --force-script-chrootless -i "$deb" &&
    loads_factory_bank "$(dirname "${sos[0]}")/gatewright-info" \
      "$r/usr/lib/vst/gatewright/$(basename "${sos[0]}")" &&
    dpkg --root="$r" --force-script-chrootless -r gatewright &&
    [ ! -e "$r/usr/lib/vst/gatewright" ] && [ ! -e "$r/usr/bin/gatewright-render" ] &&
    [ ! -e "$r/usr/lib/lv2/gatewright.lv2" ] && [ ! -e "$r/usr/lib/clap/Gatewright.clap" ]
}

check "the package's control fields" deb_fields
check "the package holds exactly the plug-ins, the bank, the renderer and its documents" \
  deb_contents
check "lintian reports no error" lintian_no_errors
check "the package unpacks into a temporary root" dpkg-deb -x "$deb" "$root"
check "the installed plug-ins are the built ones and load their factory bank" installed_sos_load
check "the installed renderer finds the installed plug-in" installed_renderer_finds_plugin
[ ${#lv2_bundles[@]} -eq 0 ] ||
  check "the installed LV2 bundle gives both editions to the renderer" installed_lv2_bundle_renders
check "the man page is well formed and describes every option" man_page_lists_every_option
check "dpkg installs the package into a root of its own and removes it again" \
  dpkg_root_install_and_remove
if [ -s "$lintian_log" ]; then
  echo "lintian's findings:"
  sed 's/^/    /' "$lintian_log"
fi

# ---- the tarball's install.sh ------------------------------------------------------------
unpacked=$work/tarball
mkdir -p "$unpacked" && tar -C "$unpacked" -xzf "$tarball"
package=$unpacked/Gatewright
target=$work/vst/gatewright
home=$work/home
installed_from_tarball() {  # installed_from_tarball FOLDER
  local so
  for so in "${sos[@]}"; do
    cmp "$package/$(basename "$so")" "$1/$(basename "$so")" &&
      loads_factory_bank "$(dirname "$so")/gatewright-info" "$1/$(basename "$so")" || return 1
  done
  [ ! -d "$package/gatewright.lv2" ] || diff -r "$package/gatewright.lv2" "$home/.lv2/gatewright.lv2" ||
    return 1
  [ ! -f "$package/Gatewright.clap" ] || cmp "$package/Gatewright.clap" "$home/.clap/Gatewright.clap" ||
    return 1
  cmp "$bank" "$1/$(basename "$bank")" && [ -x "$1/uninstall.sh" ] &&
    cmp "$package/gatewright-guide.html" "$1/gatewright-guide.html" &&
    cmp "$package/gatewright-render" "$1/gatewright-render" && [ -x "$1/gatewright-render" ]
}
# renders_through_link FOLDER: the renderer linked in ~/.local/bin runs by its name, renders
# with the plug-ins of FOLDER and says so.
renders_through_link() {
  local said
  [ "$(readlink "$home/.local/bin/gatewright-render")" = "$1/gatewright-render" ] || return 1
  said=$(env HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" \
    gatewright-render --synth-pad "$work/pad.wav" 2>&1 &&
    env HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" \
      gatewright-render --program 2 "$work/pad.wav" "$work/gated.wav" 2>&1) || { echo "$said"; return 1; }
  grep -qF "(found in $1)" <<<"$said" && grep -q "program 2 'Trance Gate 8ths'" <<<"$said" ||
    { echo "$said"; return 1; }
}
check "install.sh installs into a folder given" env HOME="$home" "$package/install.sh" "$target"
check "the installed plug-ins load their factory bank; renderer and guide are there" \
  installed_from_tarball "$target"
check "the linked renderer finds the installed plug-ins and says so" renders_through_link "$target"
echo "user's bank" >"$target/my-program.fxp"
check "uninstall.sh removes what install.sh put there" "$target/uninstall.sh"
check "the user's own file stays in its folder" same_files "$target" my-program.fxp
check "uninstall.sh removes the renderer's link" bash -c "[ ! -e '$home/.local/bin/gatewright-render' ]"
check "uninstall.sh removes the LV2 bundle from ~/.lv2" bash -c "[ ! -e '$home/.lv2/gatewright.lv2' ]"
check "uninstall.sh removes the CLAP file from ~/.clap" bash -c "[ ! -e '$home/.clap/Gatewright.clap' ]"
rm -f "$target/my-program.fxp"
check "install.sh installs into ~/.vst/gatewright by default" env HOME="$home" "$package/install.sh"
check "the default installation has the plug-ins, the renderer and the guide" \
  installed_from_tarball "$home/.vst/gatewright"
# A file of the user's under the link's name stays, and stays after uninstall.sh.
users_renderer_stays() {
  local said
  # The whole output first: grep -q would end the pipe early and install.sh die of SIGPIPE.
  rm -f "$home/.local/bin/gatewright-render" && echo "my own script" >"$home/.local/bin/gatewright-render" &&
    said=$(env HOME="$home" "$package/install.sh" "$work/other") &&
    grep -q "is a file of yours; it stays" <<<"$said" &&
    "$work/other/uninstall.sh" >/dev/null &&
    [ "$(cat "$home/.local/bin/gatewright-render")" = "my own script" ] &&
    rm -f "$home/.local/bin/gatewright-render"
}
check "a file of the user's in the link's place stays" users_renderer_stays
check "uninstall.sh without files of the user's removes the folder" \
  bash -c "'$home/.vst/gatewright/uninstall.sh' && [ ! -e '$home/.vst/gatewright' ]"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

# Sourced by the installer scripts: read_plugin_list KIND:FILE... fills the arrays
# win64_plugins, win32_plugins and linux_plugins with the built files of each kind, and
# lv2_bundles with the LV2 bundles (kind lv2, a folder), clap_win64 and clap_linux with the
# CLAP files (kinds clap-win64, clap-linux), vst3_bundles with the Linux VST 3 bundle (kind
# vst3) and vst3win_bundles with the 64-bit Windows one (kind vst3win64).
read_plugin_list() {
  win64_plugins=() win32_plugins=() linux_plugins=() lv2_bundles=() clap_win64=() clap_linux=()
  vst3_bundles=() vst3win_bundles=()
  local entry
  for entry in "$@"; do
    case "$entry" in
      win64:*) win64_plugins+=("${entry#*:}") ;;
      win32:*) win32_plugins+=("${entry#*:}") ;;
      linux:*) linux_plugins+=("${entry#*:}") ;;
      lv2:*) lv2_bundles+=("${entry#*:}") ;;
      clap-win64:*) clap_win64+=("${entry#*:}") ;;
      clap-linux:*) clap_linux+=("${entry#*:}") ;;
      vst3:*) vst3_bundles+=("${entry#*:}") ;;
      vst3win64:*) vst3win_bundles+=("${entry#*:}") ;;
      *)
        echo "unknown plug-in entry $entry (KIND:FILE, KIND win64, win32, linux, lv2, clap-win64, clap-linux, vst3 or vst3win64)" >&2
        return 1
        ;;
    esac
  done
  if [ ${#win32_plugins[@]} -eq 0 ] || [ ${#linux_plugins[@]} -eq 0 ]; then
    echo "no 32-bit Windows or no Linux plug-in given" >&2
    return 1
  fi
}

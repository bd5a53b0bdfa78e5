# Sourced by the scripts that run Windows programs: a Wine prefix of our own and, when
# asked, an X server of our own, both ended by the caller's exit trap.
# Every process started here is ended by its own id.

wine_env_cleanup() {
  stop_wine
  if [ -n "${GW_XVFB_PID:-}" ]; then
    kill "$GW_XVFB_PID" 2>/dev/null || true
    wait "$GW_XVFB_PID" 2>/dev/null || true
  fi
}

# start_wine PREFIX [ARCH]: creates the prefix if needed (ARCH win32, the default, or win64)
# and starts its server with every stream detached, so that no Wine helper keeps a pipe of
# ours open. One prefix per architecture: a prefix keeps the architecture it was made with.
# A prefix made here (PREFIX missing or an empty folder, as from mktemp -d) is removed again
# by stop_wine and wine_env_cleanup: each is over a gigabyte.
start_wine() {
  export WINEPREFIX="$1" WINEARCH="${2:-win32}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  GW_WINE_OWN_PREFIX=
  if [ ! -e "$WINEPREFIX" ] || [ -z "$(ls -A "$WINEPREFIX" 2>/dev/null)" ]; then
    GW_WINE_OWN_PREFIX=$WINEPREFIX
  fi
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1
  GW_WINE_STARTED=1
  wineboot -i </dev/null >/dev/null 2>&1
  # Without a window manager Wine waits on every window close unless windows are unmanaged.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

# stop_wine: ends the server of the current prefix, so that the next stage can use another.
stop_wine() {
  if [ -n "${GW_WINE_STARTED:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    GW_WINE_STARTED=
  fi
  if [ -n "${GW_WINE_OWN_PREFIX:-}" ]; then
    rm -rf "$GW_WINE_OWN_PREFIX"
    GW_WINE_OWN_PREFIX=
  fi
}

# start_xvfb: an X server on a free display, its screen large enough for the editor at
# 200 % (1200 x 396); exports DISPLAY.
start_xvfb() {
  local displayfile
  displayfile=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1600x1200x24 -nolisten tcp -maxclients 2048 9>"$displayfile" </dev/null >/dev/null 2>&1 &
  GW_XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$displayfile" ] && break
    sleep 0.05
  done
  export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
  rm -f "$displayfile"
}

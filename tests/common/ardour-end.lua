-- Ends a Lua session tool run: closes the session, then waits for Ardour's thread that
-- reads the MIDI name files it ships (hundreds of them, read in the background from the
-- tool's start) before quitting. Quitting while that thread still reads (usual in a short
-- run, and the longer the busier the machine) tears Ardour down under it: its parser then
-- reports files it ships as empty, a race in Ardour's exit that a test must not be exposed to.
function end_session()
  close_session()
  local loader = "grep -qx MIDNAMLoader /proc/$PPID/task/*/comm 2>/dev/null"
  while os.execute(loader) == true do os.execute("sleep 0.05") end
  quit()
end

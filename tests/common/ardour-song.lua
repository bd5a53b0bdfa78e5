-- A song in Ardour, in two runs of the Lua session tool with the audio placed in between.
--   ardour-song.lua make SESSION_DIR PLUGIN_TYPE ID CHANNELS BPM
--     a new session "song" at 44100 Hz with one tempo, a track "gate" of CHANNELS inputs
--     and outputs that takes nothing from outside (only what it plays), output N into the
--     master's input N, and the plug-in on it; saved, then closed
--   ardour-song.lua export SESSION_DIR FRAMES OUT_DIR PRESET_ID PROGRAM [NAME=VALUE...]
--     loads the session, loads the plug-in's preset PROGRAM, sets the named controls to
--     the values, and exports frames 0..FRAMES of the master bus with the export preset
--     PRESET_ID into OUT_DIR
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_buffer_size(512)
assert(AudioEngine:start(false) == 0 and AudioEngine:running(), "the engine did not start")

local mode, dir = arg[1], arg[2]

if mode == "make" then
  local s = create_session(dir, "song", 44100)
  assert(s, "no session")
  local map = Temporal.TempoMap.fetch_writable()
  local bpm = tonumber(arg[6])
  map:set_tempo(Temporal.Tempo(bpm, bpm, 4), Temporal.timepos_t(0))
  Temporal.TempoMap.update(map)
  local p = ARDOUR.LuaAPI.new_plugin(s, arg[4], ARDOUR.PluginType[arg[3]], "")
  assert(not p:isnil(), "no plug-in " .. arg[4])
  -- Ardour connects new tracks in a thread of its own, which may be late for the save; so
  -- nothing is connected for us, and the outputs are connected here, each to the master's
  -- input of the same number.
  ARDOUR.config():set_output_auto_connect(0)
  ARDOUR.config():set_input_auto_connect(0)
  local channels = tonumber(arg[5])
  local tracks = s:new_audio_track(channels, channels, nil, 1, "gate",
                                   ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                   false)
  local track = tracks:front()
  track:add_processor_by_index(p, 0, nil, true)
  local master = s:master_out():input()
  for c = 0, channels - 1 do
    local port = track:output():audio(c)
    assert(port:connect(master:audio(c):name()) == 0, "no connection to the master")
    assert(not track:input():audio(c):connected(), "the track takes from outside")
  end
  print("TRACK inputs " .. track:n_inputs():n_audio() .. " outputs " ..
        track:n_outputs():n_audio() .. " master " .. master:n_ports():n_audio())
  assert(s:save_state("", false, false, false, false, false) == 0, "the session was not saved")
elseif mode == "export" then
  local s = load_session(dir, "song")
  assert(s, "no session")
  local insert = s:route_by_name("gate"):nth_plugin(0):to_insert()
  local plugin = insert:plugin(0)
  local preset = plugin:preset_by_label(arg[6])
  assert(preset and plugin:load_preset(preset), "no preset " .. arg[6])
  print("PROGRAM " .. arg[6])
  for k = 7, #arg do
    local name, value = arg[k]:match("^(.-)=(.*)$")
    local found = false
    for i = 0, plugin:parameter_count() - 1 do
      if plugin:parameter_label(i) == name then
        found = ARDOUR.LuaAPI.set_plugin_insert_param(insert, i, tonumber(value))
      end
    end
    assert(found, "no control " .. name)
    print("CONTROL " .. name .. " " .. value)
  end
  local export = s:simple_export()
  export:set_folder(arg[4])
  export:set_range(0, tonumber(arg[3]))
  assert(export:set_preset(arg[5]), "no export preset")
  assert(export:run_export(), "the export failed")
  print("EXPORTED")
end
dofile((debug.getinfo(1, "S").source:match("^@(.*)/") or ".") .. "/ardour-end.lua")
end_session()

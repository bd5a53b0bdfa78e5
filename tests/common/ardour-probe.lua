-- Loads each plug-in into a new session, each on a track of its own, looks up every factory
-- program by its name among the plug-in's presets, loads "Trance Gate 8ths", then saves the
-- session (probe.ardour).
--   ardour-probe.lua SESSION_DIR PLUGIN_TYPE PROGRAM_NAMES ID...
--   (PLUGIN_TYPE: VST3 or LV2; PROGRAM_NAMES: a file of the program names, one a line)
AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:start(false) == 0 and AudioEngine:running(), "the engine did not start")
local s = create_session(arg[1], "probe", 44100)
assert(s, "no session")
local pluginType = ARDOUR.PluginType[arg[2]]
local names = {}
for line in io.lines(arg[3]) do names[#names + 1] = line end
for k = 4, #arg do
  local id = arg[k]
  local p = ARDOUR.LuaAPI.new_plugin(s, id, pluginType, "")
  if p:isnil() then
    print("MISSING " .. id)
  else
    local plugin = p:to_insert():plugin(0)
    print("LOADED " .. id .. " " .. plugin:name() .. " controls " .. plugin:parameter_count())
    local tracks = s:new_audio_track(1, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order,
                                     ARDOUR.TrackMode.Normal, true)
    for t in tracks:iter() do t:add_processor_by_index(p, 0, nil, true) end
    for i, name in ipairs(names) do
      local preset = plugin:preset_by_label(name)
      if preset then
        print("PROGRAM " .. id .. " " .. i .. " " .. preset.uri .. " user " ..
              tostring(preset.user) .. " " .. preset.label)
      end
    end
    local preset = plugin:preset_by_label("Trance Gate 8ths")
    if preset then
      print("PRESET " .. id .. " user " .. tostring(preset.user) .. " loaded " ..
            tostring(plugin:load_preset(preset)))
    end
  end
end
assert(s:save_state("", false, false, false, false, false) == 0, "the session was not saved")
dofile((debug.getinfo(1, "S").source:match("^@(.*)/") or ".") .. "/ardour-end.lua")
end_session()

-- Loads each plug-in into a new session, each on a track of its own, finds its program
-- "Trance Gate 8ths" among its presets and loads it, then saves the session (probe.ardour).
--   ardour-probe.lua SESSION_DIR PLUGIN_TYPE ID...   (PLUGIN_TYPE: VST3 or LV2)
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = create_session(arg[1], "probe", 44100)
assert(s, "no session")
local pluginType = ARDOUR.PluginType[arg[2]]
for k = 3, #arg do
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
    local preset = plugin:preset_by_label("Trance Gate 8ths")
    if preset then
      print("PRESET " .. id .. " user " .. tostring(preset.user) .. " loaded " ..
            tostring(plugin:load_preset(preset)))
    end
  end
end
s:save_state("", false, false, false, false, false)
close_session()
quit()

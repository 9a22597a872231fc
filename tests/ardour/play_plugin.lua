-- Plays the sequencer plug-in in a new headless session and writes the MIDI
-- it sends, with sample-exact session times, into a text file.
--
-- ardour7-lua play_plugin.lua FORMAT NAME SESSION RATE BPM BUFFER SAMPLES OUT [PARAMS [MODE]]
--   FORMAT   VST3 or LXVST
--   NAME     the plug-in's name as scanned
--   SESSION  folder of the session
--   RATE, BPM, BUFFER, SAMPLES: sample rate, tempo, buffer size, length of the roll
--   OUT      result file
--   PARAMS   comma-separated INDEX=NORMALISED pairs
--   MODE     roll (the default): a new session rolls SAMPLES from 0;
--            save: a new session is saved without rolling (Lua cannot make a
--            loop range: the caller adds one to the saved session file);
--            loop: the saved session is loaded and plays its loop range
--            until SAMPLES have run (the transport starts at the loop start)
-- Result lines, in this order:
--   RUN <mode> <result file>                    (which run wrote the file)
--   STAGE <name>                                 (start, scan, instantiate, roll, capture: each stage as it begins)
--   PARAM <index> <normalised value read back> <label>
--   LOOP <start sample> <end sample>            (loop mode)
--   EVENT <sample> <status> <data1> <data2>     (every MIDI event of the plug-in, at its session sample)
--   DONE <session sample rate> <session block size> <events> <samples the roll ran>
-- or, where a stage fails, "ERROR <stage> <text>".
--
-- Every wait is for a condition with a generous deadline: a busy machine
-- makes Ardour's threads late, never the result different.
-- Arguments come through arg[] because os.getenv is not available here.

local format, pluginName, sessionDir = arg[1], arg[2], arg[3]
local rate, bpm, bufferSize, samples = tonumber (arg[4]), tonumber (arg[5]), tonumber (arg[6]), tonumber (arg[7])
local outPath, paramSpec, mode = arg[8], arg[9] or "", arg[10] or "roll"

local out = assert (io.open (outPath, "w"))
local stage = "start"
out:write ("RUN " .. mode .. " " .. outPath .. "\n")

local function line (text)
	out:write (text .. "\n")
	out:flush ()
end

local function enter (name)
	stage = name
	line ("STAGE " .. name)
end

local function fail (text)
	line ("ERROR " .. stage .. " " .. text)
	out:close ()
	error (text)
end

-- Polls every 20 ms until the condition holds or the seconds have passed.
local function waitFor (condition, seconds)
	for _ = 1, seconds * 50 do
		if condition () then return true end
		ARDOUR.LuaAPI.usleep (20000)
	end
	return condition ()
end

enter ("start")
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if backend == nil then fail ("no Dummy backend") end
backend:set_driver ("50x Speed")
AudioEngine:set_buffer_size (bufferSize)

local s, track, plugin, logger
if mode == "loop" then
	s = load_session (sessionDir, "run")
	if s == nil then fail ("cannot load the session") end
	if s:nominal_sample_rate () ~= rate then fail ("session runs at " .. s:nominal_sample_rate ()) end

	-- The saved session brings the plug-in with its values and the logger.
	enter ("instantiate")
	track = s:route_by_name ("Seq")
	if track:isnil () then fail ("no MIDI track in the saved session") end
	plugin = track:nth_plugin (0)
	if plugin:isnil () then fail ("the plug-in did not load") end
	for i = 0, 16 do
		local p = track:nth_processor (i)
		if not p:isnil () and p:display_name () == "QO Test MIDI Logger" then logger = p end
	end
	if logger == nil then fail ("no logger in the saved session") end
else
	s = create_session (sessionDir, "run", rate)
	if s == nil then fail ("cannot create the session") end
	if s:nominal_sample_rate () ~= rate then fail ("session runs at " .. s:nominal_sample_rate ()) end

	-- The plug-in list is there once a session exists.
	enter ("scan")
	local pluginType = format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
	local info = nil
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		if p.name == pluginName and p.type == pluginType then info = p end
	end
	if info == nil then fail ("plug-in not found: " .. pluginName .. " (" .. format .. ")") end

	enter ("instantiate")
	local map = Temporal.TempoMap.fetch_writable ()
	map:set_tempo (Temporal.Tempo (bpm, bpm, 4), Temporal.timepos_t (0))
	Temporal.TempoMap.update (map)

	local tracks = s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	                                 ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
	                                 false, info, nil, nil, 1, "Seq",
	                                 ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	if tracks:size () ~= 1 then fail ("no MIDI track") end
	track = tracks:front ()

	plugin = track:nth_plugin (0)
	if plugin:isnil () then fail ("the plug-in did not load") end

	-- The logger goes right after the plug-in and sees the MIDI it sends.
	logger = ARDOUR.LuaAPI.new_luaproc (s, "QO Test MIDI Logger")
	if logger:isnil () then fail ("logger script not found") end
	if track:add_processor_by_index (logger, 1, nil, true) ~= 0 then fail ("cannot add the logger") end

	for pair in string.gmatch (paramSpec, "[^,]+") do
		local index, value = string.match (pair, "^(%d+)=([%d%.eE%-]+)$")
		if index == nil then fail ("bad parameter " .. pair) end
		index, value = tonumber (index), tonumber (value)
		if not ARDOUR.LuaAPI.set_processor_param (plugin, index, value) then fail ("cannot set parameter " .. index) end
	end
end
local shm = logger:to_insert ():plugin (0):to_luaproc ():shmem ()
local pluginObject = plugin:to_insert ():plugin (0)

-- The engine runs a few cycles through the plug-in, so that it takes the
-- values before the roll.
local cycles = shm:atomic_get_int (1)
if not waitFor (function () return shm:atomic_get_int (1) >= cycles + 8 end, 60) then
	fail ("the engine ran " .. (shm:atomic_get_int (1) - cycles) .. " cycles through the plug-in in 60 s")
end
for pair in string.gmatch (paramSpec, "[^,]+") do
	local index = tonumber (string.match (pair, "^(%d+)="))
	line (string.format ("PARAM %d %.6f %s", index, (ARDOUR.LuaAPI.get_processor_param (plugin, index, true)),
	                     pluginObject:parameter_label (index)))
end

if mode == "save" then
	s:save_state ("", false, false, false, false, false)
	line ("DONE " .. s:sample_rate () .. " " .. s:get_block_size () .. " 0 0")
	out:close ()
	return
end

-- The roll starts once Ardour's own threads have located to its start, which
-- takes long on a busy machine: it has ended when the transport, having run
-- its samples, stands again.
enter ("roll")
shm:atomic_set_int (0, 0)
shm:atomic_set_int (2, 0)
shm:atomic_set_int (3, 0)
-- A roll from 0 has run as far as it reached; a loop's passes add up.
local function ran ()
	return shm:atomic_get_int (mode == "loop" and 3 or 2)
end
if mode == "loop" then
	local loop = s:locations ():auto_loop_location ()
	if loop == nil then fail ("the saved session has no loop range") end
	line (string.format ("LOOP %d %d", loop:start ():samples (), loop:_end ():samples ()))
	s:request_play_loop (true, true)
else
	s:request_bounded_roll (0, samples)
end
if not waitFor (function () return ran () > 0 end, 60) then
	fail ("the roll did not start in 60 s")
end
if mode == "loop" then
	if not waitFor (function () return ran () >= samples end, 120) then
		fail ("the loop ran " .. ran () .. " of " .. samples .. " samples in 120 s")
	end
	s:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	if not waitFor (function () return s:transport_stopped () end, 60) then fail ("the loop did not stop in 60 s") end
elseif not waitFor (function () return ran () >= samples and s:transport_stopped () end, 120) then
	fail ("the roll reached sample " .. ran () .. " of " .. samples .. " in 120 s"
	      .. (s:transport_stopped () and " and stopped" or ""))
end

enter ("capture")
local count = shm:atomic_get_int (0)
local log = shm:to_int (4):array ()
for i = 0, count - 1 do
	local base = i * 4
	out:write (string.format ("EVENT %d %d %d %d\n", log[base + 1], log[base + 2], log[base + 3], log[base + 4]))
end
line (string.format ("DONE %d %d %d %d", s:sample_rate (), s:get_block_size (), count, ran ()))
out:close ()

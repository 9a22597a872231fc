-- Plays the sequencer plug-in in a new headless session and writes the MIDI
-- it sends, with sample-exact session times, into a text file.
--
-- ardour7-lua play_plugin.lua FORMAT NAME SESSION RATE BPM BUFFER SAMPLES OUT [PARAMS]
--   FORMAT   VST3 or LXVST
--   NAME     the plug-in's name as scanned
--   SESSION  folder of the new session
--   RATE, BPM, BUFFER, SAMPLES: sample rate, tempo, buffer size, length of the roll from 0
--   OUT      result file
--   PARAMS   comma-separated INDEX=NORMALISED pairs
-- Result lines:
--   PARAM <index> <normalised value read back> <label>
--   EVENT <sample> <status> <data1> <data2>     (every MIDI event of the plug-in)
--   DONE <session sample rate> <session block size> <events>
-- or "ERROR <text>".
--
-- Arguments come through arg[] because os.getenv is not available here.

local format, pluginName, sessionDir = arg[1], arg[2], arg[3]
local rate, bpm, bufferSize, samples = tonumber (arg[4]), tonumber (arg[5]), tonumber (arg[6]), tonumber (arg[7])
local outPath, paramSpec = arg[8], arg[9] or ""

local out = assert (io.open (outPath, "w"))

local function finish (line)
	out:write (line .. "\n")
	out:close ()
end

local function fail (text)
	finish ("ERROR " .. text)
	error (text)
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if backend == nil then fail ("no Dummy backend") end
backend:set_driver ("50x Speed")
AudioEngine:set_buffer_size (bufferSize)

local s = create_session (sessionDir, "run", rate)
if s == nil then fail ("cannot create the session") end
if s:nominal_sample_rate () ~= rate then fail ("session runs at " .. s:nominal_sample_rate ()) end

-- The plug-in list is there once a session exists.
local pluginType = format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
local info = nil
for p in ARDOUR.LuaAPI.list_plugins ():iter () do
	if p.name == pluginName and p.type == pluginType then info = p end
end
if info == nil then fail ("plug-in not found: " .. pluginName .. " (" .. format .. ")") end

local map = Temporal.TempoMap.fetch_writable ()
map:set_tempo (Temporal.Tempo (bpm, bpm, 4), Temporal.timepos_t (0))
Temporal.TempoMap.update (map)

local tracks = s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                 ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                 false, info, nil, nil, 1, "Seq",
                                 ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
if tracks:size () ~= 1 then fail ("no MIDI track") end
local track = tracks:front ()

local plugin = track:nth_plugin (0)
if plugin:isnil () then fail ("the plug-in did not load") end

-- The logger goes right after the plug-in and sees the MIDI it sends.
local logger = ARDOUR.LuaAPI.new_luaproc (s, "QO Test MIDI Logger")
if logger:isnil () then fail ("logger script not found") end
if track:add_processor_by_index (logger, 1, nil, true) ~= 0 then fail ("cannot add the logger") end
local shm = logger:to_insert ():plugin (0):to_luaproc ():shmem ()

local pluginObject = plugin:to_insert ():plugin (0)
for pair in string.gmatch (paramSpec, "[^,]+") do
	local index, value = string.match (pair, "^(%d+)=([%d%.eE%-]+)$")
	if index == nil then fail ("bad parameter " .. pair) end
	index, value = tonumber (index), tonumber (value)
	if not ARDOUR.LuaAPI.set_processor_param (plugin, index, value) then fail ("cannot set parameter " .. index) end
end

-- Let the engine run a little so that the plug-in takes the values before the roll.
ARDOUR.LuaAPI.usleep (200000)
for pair in string.gmatch (paramSpec, "[^,]+") do
	local index = tonumber (string.match (pair, "^(%d+)="))
	out:write (string.format ("PARAM %d %.6f %s\n", index, (ARDOUR.LuaAPI.get_processor_param (plugin, index, true)),
	                          pluginObject:parameter_label (index)))
end

shm:atomic_set_int (0, 0)
s:request_bounded_roll (0, samples)
local waited = 0
repeat
	ARDOUR.LuaAPI.usleep (20000)
	waited = waited + 1
until (waited > 5 and s:transport_stopped ()) or waited > 3000
if not s:transport_stopped () then fail ("the roll did not end") end

local count = shm:atomic_get_int (0)
local log = shm:to_int (1):array ()
for i = 0, count - 1 do
	local base = i * 4
	out:write (string.format ("EVENT %d %d %d %d\n", log[base + 1], log[base + 2], log[base + 3], log[base + 4]))
end
finish (string.format ("DONE %d %d %d", s:sample_rate (), s:get_block_size (), count))

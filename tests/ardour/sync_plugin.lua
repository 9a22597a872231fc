-- Drives the sequencer plug-in's parameters in a headless session as a user
-- of the host would, and writes what the host reads into a text file.
--
-- ardour7-lua sync_plugin.lua FORMAT NAME SESSION MODE OUT SNAPSHOT THREADS
--   FORMAT   VST3 or LXVST
--   NAME     the plug-in's name as scanned
--   SESSION  folder of the session (MODE create makes it, MODE reload opens it)
--   MODE     create: block 1 gets two snapshots (pitch steps 1..8 all 1 in
--                    snapshot 0, 2..9 in snapshot 1); the host switches to
--                    snapshot 1 and saves the session at once; then, in
--                    snapshot 1, it writes step 1's velocity 0.5 and step
--                    2's pitch 7, and after 30 ms their recalled values
--                    again (an undo).
--            reload: opens the saved session (its session snapshot SNAPSHOT:
--                    "sync" as saved at once after the switch, "undo" after
--                    the undo), saves it again at once as SNAPSHOT-again and
--                    reads both block snapshots back.
--   OUT      result file
--   THREADS  Ardour's DSP threads (its processor usage): several, so that
--            consecutive process calls come from different threads
-- Result lines:
--   STAGE <name>
--   READ <label> <host's plain values of pitch steps 1..8> VEL <velocity step 1>
--   DONE, or "ERROR <stage> <text>".

local format, pluginName, sessionDir, mode, outPath = arg[1], arg[2], arg[3], arg[4], arg[5]
local snapshotName, threads = arg[6], tonumber (arg[7])

local out = assert (io.open (outPath, "w"))
local stage = "start"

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

local function waitFor (condition, seconds)
	for _ = 1, seconds * 50 do
		if condition () then return true end
		ARDOUR.LuaAPI.usleep (20000)
	end
	return condition ()
end

-- Parameter indices and ranges of block 1.
local snapIndex, pitchIndex, velIndex = 3, 4, 36

enter ("start")
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if backend == nil then fail ("no Dummy backend") end
ARDOUR.config ():set_processor_usage (threads)
backend:set_driver ("Normal Speed")
AudioEngine:set_buffer_size (256)

local s
if mode == "create" then
	s = create_session (sessionDir, "sync", 48000)
else
	s = load_session (sessionDir, snapshotName)
end
if s == nil then fail ("cannot open the session") end

enter ("plugin")
local plugin
if mode == "create" then
	local pluginType = format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
	local info = nil
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		if p.name == pluginName and p.type == pluginType then info = p end
	end
	if info == nil then fail ("plug-in not found: " .. pluginName .. " (" .. format .. ")") end
	local tracks = s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	                                 ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
	                                 false, info, nil, nil, 1, "Seq",
	                                 ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	if tracks:size () ~= 1 then fail ("no MIDI track") end
	plugin = tracks:front ():nth_plugin (0)
else
	for t in s:get_tracks ():iter () do
		if t:name () == "Seq" then plugin = t:nth_plugin (0) end
	end
end
if plugin == nil or plugin:isnil () then fail ("the plug-in is not there") end

-- Ardour passes JUCE plug-ins' values normalised: pitch 0..11, snapshot 0..7.
local scale = { [snapIndex] = 7 }
for step = 1, 8 do scale[pitchIndex + step - 1] = 11 end

local function set (index, plain)
	if not ARDOUR.LuaAPI.set_processor_param (plugin, index, plain / (scale[index] or 1)) then
		fail ("cannot set parameter " .. index)
	end
end

local function get (index)
	return ARDOUR.LuaAPI.get_processor_param (plugin, index, true) * (scale[index] or 1)
end

local function pitchValue (step) return get (pitchIndex + step - 1) end

-- Waits until the host reads step 1 of the pitch row as plain value v.
local function hostReadsPitch (v)
	return waitFor (function () return math.abs (pitchValue (1) - v) < 0.01 end, 10)
end

local function read (label)
	local values = {}
	for step = 1, 8 do values[#values + 1] = string.format ("%d", math.floor (pitchValue (step) + 0.5)) end
	line ("READ " .. label .. " " .. table.concat (values, " ") .. string.format (" VEL %.3f", get (velIndex)))
end

-- Lets the engine run a while, so that the plug-in has taken what was set.
local function settle ()
	ARDOUR.LuaAPI.usleep (300000)
end

if mode == "create" then
	enter ("setup")
	settle ()
	set (snapIndex, 1)
	if not waitFor (function () return math.abs (get (snapIndex) - 1) < 0.01 end, 10) then fail ("no switch") end
	settle ()
	for step = 1, 8 do set (pitchIndex + step - 1, step + 1) end
	set (velIndex, 0.25)
	settle ()
	set (snapIndex, 0)
	if not hostReadsPitch (0) then fail ("snapshot 0 was not recalled: pitch 1 reads " .. pitchValue (1)) end
	for step = 1, 8 do set (pitchIndex + step - 1, 1) end
	set (velIndex, 0.75)
	settle ()
	-- Nothing is read here: a read hands the host's value of a parameter to
	-- the plug-in's edit controller, and what the save does with values the
	-- host has not handed on yet is part of what is tried.

	enter ("switch-and-save")
	set (snapIndex, 1)
	s:save_state ("", false, false, false, false, false)
	if not hostReadsPitch (2) then fail ("snapshot 1 was not recalled: pitch 1 reads " .. pitchValue (1)) end
	read ("after-switch")

	enter ("undo")
	-- A user's edit and its undo: the recalled value comes back.
	set (velIndex, 0.5)
	set (pitchIndex + 1, 7)
	ARDOUR.LuaAPI.usleep (30000)
	set (velIndex, 0.25)
	set (pitchIndex + 1, 3)
	settle ()
	read ("after-undo")
	s:save_state ("undo", false, false, false, false, false)
else
	enter ("read")
	settle ()
	read ("reloaded")
	-- Saved again at once: Ardour's controls and ports beside the
	-- plug-in's own state, as the reload left them.
	s:save_state (snapshotName .. "-again", false, false, false, false, false)
	set (snapIndex, 0)
	if not hostReadsPitch (1) then fail ("snapshot 0 was not recalled: pitch 1 reads " .. pitchValue (1)) end
	read ("snapshot0")
	set (snapIndex, 1)
	if not hostReadsPitch (2) then fail ("snapshot 1 was not recalled: pitch 1 reads " .. pitchValue (1)) end
	read ("snapshot1")
end
line ("DONE")
out:close ()

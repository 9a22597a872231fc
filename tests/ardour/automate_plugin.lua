-- Plays block 1's snapshot selector from an automation lane while a user
-- moves step controls whose lanes are in one of Ardour's automation modes;
-- then reads every snapshot back from the saved session. Writes what it did
-- and what the host reads into a text file.
--
-- ardour7-lua automate_plugin.lua FORMAT NAME SESSION MODE OUT THREADS PLAN
--   FORMAT   VST3 or LXVST
--   NAME     the plug-in's name as scanned
--   SESSION  folder of the session (MODE create makes it, MODE reload opens it)
--   MODE     create: sets the snapshots up, plays the roll with its writes
--                    and saves the session (session snapshot "auto");
--            reload: opens the saved session, puts every lane of block 1 to
--                    Off (Manual) so that the user's switches act, and
--                    switches to each snapshot in turn
--   OUT      result file
--   THREADS  Ardour's DSP threads (its processor usage)
--   PLAN     file, one line each (samples at the session's 48 kHz):
--     LANES <Off|Play|Write|Touch|Latch>   mode of the written steps' lanes
--     INTERPOLATION <Discrete|Linear>     the selector lane's
--     SETUP <snapshot> <index>=<plain>,... the snapshot's values before the roll
--     MARKER <snapshot> <index>=<plain>,... values no write touches: they tell
--                                          the snapshot in use
--     POINT <sample> <plain snapshot>      a point of the selector lane
--     WRITE <sample> <index> <plain> <release sample>
--                                          a user's move of a step control: it
--                                          grabs the control (start_touch) once
--                                          the transport passes the sample, sets
--                                          the value, lets go at the release
--     ROLL <samples>                       the roll's length, from sample 0
--     REDRAW <samples>                     while rolling, read every value of
--                                          block 1 this often, as an open
--                                          generic editor does
-- Result lines:
--   RUN <mode> <result file>
--   STAGE <name>
--   WROTE <n> <index> <plain> <transport sample before> <after>
--   STATE <index> <automation state number>  a written step's lane, as the roll starts
--   READ <label> <index>=<plain value Ardour shows> ... (block 1's 0..75)
--   MARKERS <snapshot> <text>     a snapshot read back without its marker values
--   SAVED <session snapshot name>
--   DONE, or "ERROR <stage> <text>".
-- Every wait is for a condition with a generous deadline.

local format, pluginName, sessionDir, mode, outPath = arg[1], arg[2], arg[3], arg[4], arg[5]
local threads, planPath = tonumber (arg[6]), arg[7]

local out = assert (io.open (outPath, "w"))
out:write ("RUN " .. mode .. " " .. outPath .. "\n")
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
	for _ = 1, seconds * 500 do
		if condition () then return true end
		ARDOUR.LuaAPI.usleep (2000)
	end
	return condition ()
end

-- The plan.
local plan = { setup = {}, marker = {}, points = {}, writes = {}, snapshots = {} }
for text in io.lines (planPath) do
	local t = {}
	for word in string.gmatch (text, "%S+") do t[#t + 1] = word end
	local function pairsOf (spec)
		local values = {}
		for index, value in string.gmatch (spec, "(%d+)=([%d%.eE%-]+)") do values[#values + 1] = { tonumber (index), tonumber (value) } end
		return values
	end
	if t[1] == "LANES" then plan.lanes = t[2]
	elseif t[1] == "INTERPOLATION" then plan.interpolation = t[2]
	elseif t[1] == "SETUP" then
		local k = tonumber (t[2])
		if plan.setup[k] == nil then plan.snapshots[#plan.snapshots + 1] = k end
		plan.setup[k] = pairsOf (t[3])
	elseif t[1] == "MARKER" then plan.marker[tonumber (t[2])] = pairsOf (t[3])
	elseif t[1] == "POINT" then plan.points[#plan.points + 1] = { tonumber (t[2]), tonumber (t[3]) }
	elseif t[1] == "WRITE" then
		plan.writes[#plan.writes + 1] = { at = tonumber (t[2]), index = tonumber (t[3]), plain = tonumber (t[4]), release = tonumber (t[5]) }
	elseif t[1] == "ROLL" then plan.roll = tonumber (t[2])
	elseif t[1] == "REDRAW" then plan.redraw = tonumber (t[2])
	end
end

enter ("start")
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if backend == nil then fail ("no Dummy backend") end
ARDOUR.config ():set_processor_usage (threads)
backend:set_driver ("Normal Speed")
AudioEngine:set_buffer_size (256)

local s
if mode == "create" then
	s = create_session (sessionDir, "auto", 48000)
else
	s = load_session (sessionDir, "auto")
end
if s == nil then fail ("cannot open the session") end

enter ("plugin")
local track, plugin, logger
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
	track = tracks:front ()
	plugin = track:nth_plugin (0)
	-- The logger after the plug-in counts the process cycles.
	logger = ARDOUR.LuaAPI.new_luaproc (s, "QO Test MIDI Logger")
	if logger:isnil () then fail ("logger script not found") end
	if track:add_processor_by_index (logger, 1, nil, true) ~= 0 then fail ("cannot add the logger") end
else
	track = s:route_by_name ("Seq")
	if track:isnil () then fail ("no track Seq in the saved session") end
	plugin = track:nth_plugin (0)
	for i = 0, 16 do
		local p = track:nth_processor (i)
		if not p:isnil () and p:display_name () == "QO Test MIDI Logger" then logger = p end
	end
	if logger == nil then fail ("no logger in the saved session") end
end
if plugin == nil or plugin:isnil () then fail ("the plug-in is not there") end
local shm = logger:to_insert ():plugin (0):to_luaproc ():shmem ()

local snapIndex = 3
local function control (index)
	return plugin:to_insert ():to_automatable ():automation_control (
		Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, index), false)
end

-- Plain values of block 1's parameters: direction, clock multiplier, size,
-- the selector, then 9 rows of 8 steps.
local top = { [0] = 3, [1] = 3, [2] = 7, [snapIndex] = 7 }
local rowTops = { 11, 1, 1, 4, 1, 1, 1, 1, 1 }
for row = 0, 8 do
	for step = 1, 8 do top[snapIndex + 8 * row + step] = rowTops[row + 1] end
end
local function plainOf (index, normalised) return normalised * (top[index] or 1) end
local function normalisedOf (index, plain) return plain / (top[index] or 1) end

local function setPlain (index, plain)
	if not ARDOUR.LuaAPI.set_processor_param (plugin, index, normalisedOf (index, plain)) then
		fail ("cannot set parameter " .. index)
	end
end

-- What Ardour shows as a parameter's value: its control's value, which its
-- plug-in object answers (a VST2: the plug-in's own value; a VST3: Ardour's
-- copy of it).
local function shown (index)
	return plainOf (index, control (index):get_value ())
end

-- Waits until the engine has run the plug-in through a few more cycles.
local function cycles (n)
	local from = shm:atomic_get_int (1)
	if not waitFor (function () return shm:atomic_get_int (1) >= from + n end, 60) then
		fail ("the engine ran " .. (shm:atomic_get_int (1) - from) .. " cycles in 60 s")
	end
end

-- Waits until the host shows snapshot k's marker values.
local function showsSnapshot (k, seconds)
	return waitFor (function ()
		for _, v in ipairs (plan.marker[k] or {}) do
			if math.abs (shown (v[1]) - v[2]) > 1.0e-3 then return false end
		end
		return true
	end, seconds)
end

local function markerText (k)
	local got = { string.format ("selector %.3f", shown (snapIndex)) }
	for _, v in ipairs (plan.marker[k] or {}) do
		got[#got + 1] = string.format ("%d=%.3f (expected %g)", v[1], shown (v[1]), v[2])
	end
	return table.concat (got, " ")
end

local function read (label)
	local parts = { "READ " .. label }
	for index = 0, 75 do parts[#parts + 1] = string.format ("%d=%.4f", index, shown (index)) end
	line (table.concat (parts, " "))
end

local function save (name)
	s:save_state (name, false, false, false, false, false)
	line ("SAVED " .. (name == "" and "auto" or name))
end

local written = {}
for _, w in ipairs (plan.writes) do written[w.index] = true end

if mode == "create" then
	enter ("setup")
	cycles (8)
	for _, k in ipairs (plan.snapshots) do
		setPlain (snapIndex, k)
		cycles (4)
		for _, v in ipairs (plan.setup[k]) do setPlain (v[1], v[2]) end
		for _, v in ipairs (plan.marker[k] or {}) do setPlain (v[1], v[2]) end
		cycles (4)
	end
	-- Each snapshot comes back as set up, and the roll starts in the
	-- snapshot the lane begins with.
	local first = math.floor (plan.points[1][2] + 0.5)
	local order = {}
	for _, k in ipairs (plan.snapshots) do if k ~= first then order[#order + 1] = k end end
	order[#order + 1] = first
	for _, k in ipairs (order) do
		setPlain (snapIndex, k)
		if not showsSnapshot (k, 20) then fail ("snapshot " .. k .. " did not come back as set up: " .. markerText (k)) end
		for _, v in ipairs (plan.setup[k]) do
			if math.abs (shown (v[1]) - v[2]) > 1.0e-3 then
				fail ("snapshot " .. k .. " holds " .. shown (v[1]) .. " at " .. v[1] .. ", set up " .. v[2])
			end
		end
	end
	read ("setup")

	enter ("lanes")
	local selector = control (snapIndex)
	local list = selector:alist ()
	list:set_interpolation (Evoral.InterpolationStyle[plan.interpolation])
	for _, p in ipairs (plan.points) do
		list:add (Temporal.timepos_t (p[1]), normalisedOf (snapIndex, p[2]), false, false)
	end
	selector:set_automation_state (ARDOUR.AutoState.Play)
	for index in pairs (written) do
		control (index):set_automation_state (ARDOUR.AutoState[plan.lanes])
		line (string.format ("STATE %d %d", index, control (index):automation_state ()))
	end

	enter ("roll")
	s:request_bounded_roll (0, plan.roll)
	if not waitFor (function () return shm:atomic_get_int (2) > 0 end, 60) then fail ("the roll did not start in 60 s") end
	local nextWrite, touching, redrawAt = 1, {}, 0
	local deadline = os.time () + plan.roll / 48000 + 120
	while os.time () < deadline do
		local pos = s:transport_sample ()
		for i, w in pairs (touching) do
			if pos >= w.release then
				control (w.index):stop_touch (Temporal.timepos_t (pos))
				touching[i] = nil
			end
		end
		local w = plan.writes[nextWrite]
		if w ~= nil and pos >= w.at then
			local c = control (w.index)
			c:start_touch (Temporal.timepos_t (pos))
			c:set_value (normalisedOf (w.index, w.plain), PBD.GroupControlDisposition.NoGroup)
			line (string.format ("WROTE %d %d %.4f %d %d", nextWrite, w.index, w.plain, pos, s:transport_sample ()))
			touching[nextWrite] = w
			nextWrite = nextWrite + 1
		end
		-- An open generic editor reads the values it shows at each redraw;
		-- for a VST3, a read hands Ardour's copy to the plug-in's controller.
		if plan.redraw and pos >= redrawAt then
			for index = 0, 75 do shown (index) end
			redrawAt = pos + plan.redraw
		end
		if s:transport_stopped () and shm:atomic_get_int (2) >= plan.roll then break end
		ARDOUR.LuaAPI.usleep (1000)
	end
	for _, w in pairs (touching) do control (w.index):stop_touch (Temporal.timepos_t (s:transport_sample ())) end
	if nextWrite <= #plan.writes then fail ("the roll ended before write " .. nextWrite) end
	if not s:transport_stopped () then fail ("the roll did not end in time") end

	enter ("save")
	-- The user puts the step lanes to Off (Manual) before saving: a reload
	-- would otherwise play what they recorded into the snapshot it starts in.
	for index in pairs (written) do control (index):set_automation_state (ARDOUR.AutoState.Off) end
	cycles (8)
	read ("played")
	save ("")
else
	enter ("reload")
	cycles (8)
	read ("reloaded")
	save ("reloaded")
	for index = 0, 75 do control (index):set_automation_state (ARDOUR.AutoState.Off) end
	for _, k in ipairs (plan.snapshots) do
		enter ("snapshot" .. k)
		control (snapIndex):set_value (normalisedOf (snapIndex, k), PBD.GroupControlDisposition.NoGroup)
		-- Markers that do not come are another snapshot's values in this
		-- one (or a switch not taken): what it holds is read all the same.
		if not showsSnapshot (k, 10) then line ("MARKERS " .. k .. " " .. markerText (k)) end
		cycles (8)
		read ("snapshot" .. k)
		save ("snapshot" .. k)
	end
end
line ("DONE")
out:close ()

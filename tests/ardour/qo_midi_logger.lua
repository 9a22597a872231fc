ardour {
	["type"]    = "dsp",
	name        = "QO Test MIDI Logger",
	category    = "Utility",
	license     = "MIT",
	author      = "QO-Plugins tests",
	description = [[Passes MIDI through and logs each event with its session sample into shared memory]]
}

-- Shared memory layout (ints): [0] number of logged events, [1] process
-- cycles run so far, [2] session sample reached by the transport while
-- rolling (0 before the first rolling cycle), [3] samples run while rolling
-- (a loop's passes add up), then 4 ints per event: session sample, status
-- byte, first and second data byte.
local capacity = 16384
local header = 4

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = -1, audio_out = -1 } }
end

function dsp_init (rate)
	self:shmem ():allocate (header + capacity * 4)
	self:shmem ():clear ()
end

function dsp_configure (ins, outs)
	n_out = outs
end

function dsp_runmap (bufs, in_map, out_map, n_samples, offset)
	ARDOUR.DSP.process_map (bufs, n_out, in_map, out_map, n_samples, offset)
	local shm = self:shmem ()
	shm:atomic_set_int (1, shm:atomic_get_int (1) + 1)

	local cycleStart = Session:transport_sample ()
	if Session:transport_rolling () then
		local reached = cycleStart + n_samples
		if reached > shm:atomic_get_int (2) then shm:atomic_set_int (2, reached) end
		shm:atomic_set_int (3, shm:atomic_get_int (3) + n_samples)
	end

	local ib = in_map:get (ARDOUR.DataType ("midi"), 0)
	if ib == ARDOUR.ChanMapping.Invalid then return end

	local count = shm:atomic_get_int (0)
	local log = shm:to_int (header):array ()
	for _, e in pairs (bufs:get_midi (ib):table ()) do
		if count < capacity then
			local bytes = e:buffer ():array ()
			local base = count * 4
			log[base + 1] = cycleStart + e:time () - offset
			log[base + 2] = bytes[1]
			log[base + 3] = e:size () > 1 and bytes[2] or 0
			log[base + 4] = e:size () > 2 and bytes[3] or 0
			count = count + 1
		end
	end
	shm:atomic_set_int (0, count)
end

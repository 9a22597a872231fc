#include "engine/QoKTR2_MainEngine.h"
#include "engine/QoRootScaleHandler.h"
#include "core/BlockData.h"
#include "core/ChainerData.h"
#include "core/GlobalPlaySettings.h"
#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int unpublished = std::numeric_limits<int>::min();
constexpr int maxNotes = 256;
constexpr size_t outputBytes = 4096;

// A host position within this many quarter notes of where the previous block
// ended is no relocation. Hosts round positions to ticks (1/960 or 1/1920 of a
// quarter note, so from one block to the next a position moves up to a tick
// more or less than the block), resample, or change the tempo inside a block;
// all of that stays far below this. A user's locate, loop or scrub jumps by a
// step or more, and the shortest step lasts 1/32 quarter note.
constexpr double relocationThreshold = 1.0 / 64.0;

void copyIfChanged (std::atomic<int>& source, juce::Value* target)
{
    const int v = source.load (relaxed);
    if (v == unpublished || target == nullptr)
        return;
    const auto current = target->getValue();
    if (current.isVoid() || (int) current != v)
        target->setValue (v);
}
} // namespace

QoKTR2_MainEngine::QoKTR2_MainEngine (ChainerData* chainerData, BlockData* firstBlockData,
                                      GlobalPlaySettings* globalSettings, juce::Value* chainerValue,
                                      juce::Value* blockValue, MidiTriggerSettings* triggerSettings)
    : chainer (chainerData, &publishedChainerStep),
      chainerStepValue (chainerValue),
      blockStepValue (blockValue),
      inputTracker (triggerSettings),
      globals (globalSettings)
{
    for (int i = 0; i < numBlocks; ++i)
        blocks.push_back (std::make_unique<BlockEngine> (firstBlockData + i));

    activeNotes.reserve (maxNotes);
    newNotes.reserve (maxNotes);
    // A block's notes may end and start again several times within it.
    endingNotes.reserve (4 * maxNotes);
    startingNotes.reserve (4 * maxNotes);
}

QoKTR2_MainEngine::~QoKTR2_MainEngine() = default;

void QoKTR2_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    chainer.prepare (spec);
    for (auto& block : blocks)
        block->prepare (spec);
    hasExpectedPpq = false;
}

void QoKTR2_MainEngine::resize (const juce::dsp::ProcessSpec& newSpec)
{
    if (newSpec.maximumBlockSize <= spec.maximumBlockSize)
        return;
    spec.maximumBlockSize = newSpec.maximumBlockSize;
    chainer.resize (spec);
    for (auto& block : blocks)
        block->resize (spec);
}

void QoKTR2_MainEngine::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    hostPlayHead = newPlayHead;
}

void QoKTR2_MainEngine::setFixedSeed (int64_t seed)
{
    chainer.setFixedSeed (seed);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i]->setFixedSeed (seed + 100 * (int64_t) (i + 1));
}

void QoKTR2_MainEngine::publishStepValues()
{
    copyIfChanged (publishedChainerStep, chainerStepValue);
    copyIfChanged (publishedBlockStep, blockStepValue);
}

QoKTR2_MainEngine::Transport QoKTR2_MainEngine::readTransport (int n)
{
    Transport t;
    t.clock.numSamples = n;

    if (hostPlayHead == nullptr)
    {
        resetPending = true;
        waitingForStart = true;
        hasExpectedPpq = false;
        return t;
    }

    const auto position = hostPlayHead->getPosition();
    const bool playing = position.hasValue() && position->getIsPlaying();
    const double hostBpm = position.hasValue() ? position->getBpm().orFallback (120.0) : 120.0;

    if (playing && std::isfinite (hostBpm) && hostBpm > 0.0 && (float) hostBpm != (float) currentBpm)
    {
        currentBpm = (float) hostBpm;
        chainer.setTempo ((float) currentBpm);
        for (auto& block : blocks)
            block->setTempo ((float) currentBpm);
    }

    double ppq = position.hasValue() ? position->getPpqPosition().orFallback (0.0) : 0.0;

    if (! playing || ! std::isfinite (ppq) || currentBpm <= 0.0)
    {
        waitingForStart = true;
        resetPending = true;
        hasExpectedPpq = false;
        return t;
    }

    const double b = currentBpm / 60.0 / spec.sampleRate;
    t.clock.ppq = ppq;
    t.clock.quarterNotesPerSample = b;

    if (! hostStartSync || ! waitingForStart)
    {
        t.started = ppq >= 0.0;
    }
    else
    {
        // Start on a beat: at once between quarter notes 0 and 1, at 0 from a
        // pre-roll, otherwise at the next whole quarter note. The block keeps
        // its full length; the sequencer begins at the sample that holds the beat.
        double target = 0.0;
        if (ppq >= 1.0)
            target = std::ceil (ppq);

        int startSample = 0;
        if (ppq < target)
            startSample = (int) std::floor ((target - ppq) / b + 1.0e-6);

        if (startSample < n)
        {
            t.started = true;
            t.synced = true;
            waitingForStart = false;
            t.clock.startOffset = startSample;
        }
    }

    if (! t.started)
    {
        resetPending = true;
        hasExpectedPpq = false;
        return t;
    }

    juce::Optional<juce::AudioPlayHead::LoopPoints> loop;
    if (position->getIsLooping())
        loop = position->getLoopPoints();
    const bool loopValid = loop.hasValue() && std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd)
                           && loop->ppqEnd > loop->ppqStart;

    // Where the previous block ran inside the loop up to its end, a position
    // at the loop end, or past it by no more than the rounding, is where the
    // loop starts again: the piece of audio the host plays before it jumps
    // back is shorter than its rounding, and nothing from the loop end on
    // plays, so the pass from the loop start begins at this block's first
    // sample. A start, a relocation or a jump to the loop end or past it is a
    // host that plays on past the loop: the position plays as it is, as with
    // the loop off. A position before the loop end, exact or rounded, keeps
    // its wrap at the sample it gives.
    if (loopValid && hasExpectedPpq && ranToLoopEnd && ppq >= loop->ppqEnd
        && ppq <= loop->ppqEnd + roundingTolerance)
    {
        ppq += loop->ppqStart - loop->ppqEnd;
        t.clock.ppq = ppq;
    }

    double endPosition = ppq + (double) n * b;
    if (loopValid && ppq >= loop->ppqStart - roundingTolerance && ppq < loop->ppqEnd)
    {
        // The loop jumps back at the first sample at or after its end.
        const double toEnd = (loop->ppqEnd - ppq) / b;
        t.clock.loopCounts = true;
        t.clock.loopStart = loop->ppqStart;
        t.clock.loopEnd = loop->ppqEnd;
        const int wrap = juce::jmax (0, (int) std::ceil (toEnd - 1.0e-6));
        if (wrap < n)
        {
            t.clock.wrapSample = wrap;
            endPosition += loop->ppqStart - loop->ppqEnd;
        }
    }

    // A host position that does not continue the previous block is a jump
    // (a loop the host made itself, or a relocation): the chainer takes the
    // step of the new position at once. Smaller differences are the host's
    // own: positions rounded to ticks, resampling, tempo changes inside a
    // block; the clocks then follow the host position without a restart.
    if (hasExpectedPpq && ! resetPending && std::abs (ppq - expectedPpq) >= relocationThreshold)
    {
        t.clock.jumped = true;
        t.clock.jumpPosition = ppq;
        // A loop that the host wrapped at this block's start plays its start's
        // step, also when the host rounded the position to just before it.
        if (loopValid && std::abs (expectedPpq - loop->ppqEnd) < relocationThreshold && ppq < loop->ppqStart
            && ppq >= loop->ppqStart - roundingTolerance)
            t.clock.jumpPosition = loop->ppqStart;
    }

    // The host rounds this block's position and the next one's: where the
    // piece before the loop end is shorter than the rounding, the host reports
    // it at the loop end itself, and this block's end, as its rounded
    // position gives it, may fall short of the loop end by both roundings.
    ranToLoopEnd = t.clock.loopCounts && ppq + (double) n * b >= loop->ppqEnd - 2.0 * roundingTolerance;
    expectedPpq = endPosition;
    hasExpectedPpq = true;

    if (resetPending)
    {
        chainer.reset();
        inputTracker.clearTriggerState();
        resetPending = false;
        t.clock.jumped = false;
    }

    return t;
}

void QoKTR2_MainEngine::processBlockMidi (juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut,
                                          QoRootScaleHandler& scaleHandler,
                                          std::vector<TransposeEvent>& transposeEvents, int n)
{
    if (n <= 0)
        return;

    // The output may be a buffer that the host swapped in: it gets room for
    // every note of a busy block once, so later blocks never grow it.
    midiOut.ensureSize (outputBytes);

    const int channel = juce::jlimit (1, 16, midiChannel.load (relaxed));
    const auto transport = readTransport (n);
    if (transport.synced)
        phaseSyncPending = true;

    inputTracker.scanMidi (midiIn, transposeEvents, triggerState);
    if (! transposeEvents.empty())
        globals->transposition.exchange (juce::jlimit (0, 24, (int) transposeEvents.back().transpose));

    bool releaseTies = false;
    const auto result = chainer.processBlock (transport.started, transport.clock, triggerState, releaseTies);

    if (transport.started && result.chainerOn)
    {
        advanceActiveNotes (midiOut, n);

        const int globalOctave = juce::jlimit (0, 4, (int) globals->globalOctave.load (relaxed)) - 2;
        float swingWord = globals->swing.load (relaxed);
        if (! std::isfinite (swingWord))
            swingWord = 0.0f;
        const float swing = (juce::jlimit (0.0f, 2.0f, swingWord) - 1.0f) * 0.5f;
        const int transposition = juce::jlimit (0, 24, (int) globals->transposition.load (relaxed)) - 12;
        const int order = juce::jlimit (0, 1, (int) globals->transposerOrder.load (relaxed));

        const int startOffset = transport.clock.startOffset;
        // While the host loops, every pass ends at the loop end: positions
        // after a wrap count from the loop start again.
        const double passEnd = transport.clock.loopCounts ? transport.clock.loopEnd
                                                          : std::numeric_limits<double>::infinity();
        const int firstStep = result.numSteps > 0 ? result.steps[0].sampleOffset : n;

        // The block that was playing keeps playing up to the first new step.
        if (firstStep > startOffset)
        {
            BlockEngine::Segment segment;
            segment.chainerIncrement = result.increment;
            segment.startOffset = startOffset;
            segment.numSamples = firstStep - startOffset;
            segment.passEnd = passEnd;
            runBlock (result.blockBefore, segment, false, globalOctave, transposition, order, swing, scaleHandler,
                      midiOut, channel, n);
        }

        for (int i = 0; i < result.numSteps; ++i)
        {
            const auto& step = result.steps[(size_t) i];
            const int end = i + 1 < result.numSteps ? result.steps[(size_t) i + 1].sampleOffset : n;
            BlockEngine::Segment segment;
            segment.chainerIncrement = result.increment;
            segment.restart = true;
            segment.startOffset = step.sampleOffset;
            segment.numSamples = end - step.sampleOffset;
            segment.passEnd = passEnd;
            segment.startFraction = step.startFraction;
            segment.clockOrigin = step.clockOrigin;
            segment.stepEnd = step.stepEnd;
            if (phaseSyncPending && step.joinsMidStep)
            {
                segment.joinQuarterNotes = step.quarterNotesIntoStep;
                segment.clockOrigin -= step.quarterNotesIntoStep;
            }
            phaseSyncPending = false;
            runBlock (step.block, segment, true, globalOctave, transposition, order, swing, scaleHandler, midiOut,
                      channel, n);
        }
    }
    else
    {
        allNotesOff (midiOut, n);
        publishedBlockStep.store (-10, relaxed);
    }

    if (releaseTies)
        releaseTiedNotes (midiOut, n);

    writeNoteOffsThenOns (midiOut);
}

void QoKTR2_MainEngine::runBlock (int block, const BlockEngine::Segment& segment, bool, int globalOctave,
                                  int transposition, int order, float swing, const QoRootScaleHandler& scaleHandler,
                                  juce::MidiBuffer& out, int channel, int n)
{
    // Only blocks 1 to 3 sound, whatever the chainer picks.
    if (block < 0 || block > 2 || segment.numSamples <= 0)
        return;

    newNotes.clear();
    const auto result = blocks[(size_t) block]->generateNotes (true, globalOctave, transposition, order, swing,
                                                               scaleHandler, segment, newNotes, n);
    if (! result.processed)
        return;

    for (auto note : newNotes)
    {
        if (extendTiedNote (note))
            continue;

        // MIDI reads a note-on of velocity 0 as a note-off: a step whose
        // velocity byte rounds to 0 sends nothing at all.
        const int velocity = velocityByte (note.velocity);
        if (velocity == 0)
            continue;
        if (activeNotes.size() >= activeNotes.capacity() || startingNotes.size() >= startingNotes.capacity())
            continue;

        const int sample = juce::jlimit (0, n - 1, note.sampleOffset);
        note.channel = channel;
        endSoundingNote (out, channel, note.note, sample);
        startingNotes.push_back ({ note.note, channel, sample, velocity });
        activeNotes.push_back (note);
    }

    publishedBlockStep.store (10 * (block + 1) + result.step, relaxed);
}

void QoKTR2_MainEngine::advanceActiveNotes (juce::MidiBuffer& out, int n)
{
    // A note whose end falls exactly on the block's end stays for the next
    // block, where it ends at sample 0: the note-off lands on the same
    // absolute sample whatever the buffer size. The note-offs of this block
    // wait in endingNotes until its note-ons are known, so that a new note of
    // the same pitch can move its predecessor's end to its own start.
    for (auto& note : activeNotes)
    {
        if (note.tie)
            continue;
        const int old = note.remainingSamples;
        note.remainingSamples = old - n;
        if (note.remainingSamples >= 0)
            continue;

        const int sample = juce::jlimit (0, n - 1, old);
        if (endingNotes.size() < endingNotes.capacity())
            endingNotes.push_back ({ note.note, note.channel, sample });
        else
            addNoteOff (out, note.channel, note.note, sample);
    }

    activeNotes.erase (std::remove_if (activeNotes.begin(), activeNotes.end(),
                                       [] (const NoteEvent& e) { return ! e.tie && e.remainingSamples < 0; }),
                       activeNotes.end());
}

void QoKTR2_MainEngine::endSoundingNote (juce::MidiBuffer& out, int channel, int note, int sample)
{
    // A receiving synth cannot tell two notes of one pitch apart: a note that
    // still sounds at a new note-on of its pitch ends at that sample.
    for (auto& e : endingNotes)
        if (e.note == note && e.channel == channel && e.sample > sample)
            e.sample = sample;

    for (auto it = activeNotes.begin(); it != activeNotes.end();)
    {
        if (it->note != note || it->channel != channel)
        {
            ++it;
            continue;
        }

        // A note that would end in the sample it starts in is no note: its
        // note-on is dropped instead of being followed by its own note-off.
        bool dropped = false;
        for (auto on = startingNotes.rbegin(); on != startingNotes.rend(); ++on)
        {
            if (on->note == note && on->channel == channel)
            {
                if (on->sample >= sample)
                {
                    startingNotes.erase (std::next (on).base());
                    dropped = true;
                }
                break;
            }
        }

        if (! dropped)
        {
            if (endingNotes.size() < endingNotes.capacity())
                endingNotes.push_back ({ note, channel, sample });
            else
                addNoteOff (out, channel, note, sample); // still before every note-on of this block
        }
        it = activeNotes.erase (it);
    }
}

void QoKTR2_MainEngine::writeNoteOffsThenOns (juce::MidiBuffer& out)
{
    // MidiBuffer keeps events of one sample in the order they were added: all
    // note-offs go in first, so in every sample they come before the note-ons.
    for (const auto& e : endingNotes)
        addNoteOff (out, e.channel, e.note, e.sample);
    endingNotes.clear();

    for (const auto& s : startingNotes)
        addNoteOn (out, s.channel, s.note, s.velocity, s.sample);
    startingNotes.clear();
}

int QoKTR2_MainEngine::velocityByte (float velocity) noexcept
{
    // The rounding JUCE's float note-on uses.
    return (int) juce::MidiMessage::floatValueToMidiByte (juce::jlimit (0.0f, 1.0f, velocity));
}

bool QoKTR2_MainEngine::extendTiedNote (const NoteEvent& newNote)
{
    if (activeNotes.empty() || ! activeNotes.back().tie)
        return false;

    auto& last = activeNotes.back();
    if (last.note == newNote.note)
    {
        last.remainingSamples = (int) (float) ((float) last.remainingSamples * 0.77f) + newNote.remainingSamples;
        last.tie = newNote.tie;
        return true;
    }

    last.tie = false;
    last.remainingSamples = (int) (float) ((float) last.remainingSamples * 0.15f);
    return false;
}

void QoKTR2_MainEngine::releaseTiedNotes (juce::MidiBuffer& out, int n)
{
    for (const auto& note : activeNotes)
        if (note.tie)
            addNoteOff (out, note.channel, note.note, juce::jmax (n - 1, 0));

    activeNotes.erase (std::remove_if (activeNotes.begin(), activeNotes.end(),
                                       [] (const NoteEvent& e) { return e.tie; }),
                       activeNotes.end());
}

void QoKTR2_MainEngine::allNotesOff (juce::MidiBuffer& out, int n)
{
    for (const auto& note : activeNotes)
        addNoteOff (out, note.channel, note.note, juce::jmax (n - 1, 0));
    activeNotes.clear();
}

void QoKTR2_MainEngine::endAllNotes (juce::MidiBuffer& out, int sample)
{
    for (const auto& note : activeNotes)
        addNoteOff (out, note.channel, note.note, juce::jmax (sample, 0));
    activeNotes.clear();
}

void QoKTR2_MainEngine::addNoteOn (juce::MidiBuffer& out, int channel, int note, int velocity, int sample)
{
    const juce::uint8 bytes[3] = { (juce::uint8) (0x90 + juce::jlimit (0, 15, channel - 1)),
                                   (juce::uint8) (note & 0x7f), (juce::uint8) velocity };
    out.addEvent (bytes, 3, sample);
}

void QoKTR2_MainEngine::addNoteOff (juce::MidiBuffer& out, int channel, int note, int sample)
{
    const juce::uint8 bytes[3] = { (juce::uint8) (0x80 + juce::jlimit (0, 15, channel - 1)),
                                   (juce::uint8) (note & 0x7f), 0 };
    out.addEvent (bytes, 3, sample);
}

#include "engine/QoKTR2_MainEngine.h"

QoKTR2_MainEngine::QoKTR2_MainEngine (ChainerData*, BlockData*, GlobalPlaySettings*, juce::Value*,
                                      juce::Value*, MidiTriggerSettings*)
{
}

QoKTR2_MainEngine::~QoKTR2_MainEngine() = default;

void QoKTR2_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
}

void QoKTR2_MainEngine::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    hostPlayHead = newPlayHead;
}

void QoKTR2_MainEngine::processBlockMidi (juce::MidiBuffer&, juce::MidiBuffer&, QoRootScaleHandler&,
                                          std::vector<TransposeEvent>&, int)
{
}

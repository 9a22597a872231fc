#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

Qoktr2FreeAudioProcessorEditor::Qoktr2FreeAudioProcessorEditor (Qoktr2FreeAudioProcessor& p, QoRootScaleHandler& s)
    : juce::AudioProcessorEditor (p), audioProcessor (p), rootScaleHandler (s)
{
    setSize (969, 738);
}

Qoktr2FreeAudioProcessorEditor::~Qoktr2FreeAudioProcessorEditor() = default;

void Qoktr2FreeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Qoktr2FreeAudioProcessor;
class QoRootScaleHandler;

// The plug-in's editor window.
class Qoktr2FreeAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    Qoktr2FreeAudioProcessorEditor (Qoktr2FreeAudioProcessor& processor, QoRootScaleHandler& scaleHandler);
    ~Qoktr2FreeAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    Qoktr2FreeAudioProcessor& audioProcessor;
    QoRootScaleHandler& rootScaleHandler;
};

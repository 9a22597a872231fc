#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_CustomScaleButton.h"

// The custom scale page: twelve note toggles laid out like one piano octave,
// bound to "scaler_c_b1" (C) .. "scaler_c_b12" (B).
class QoScale_CustomScalePanel : public QoKTR2_GuiBase
{
public:
    QoScale_CustomScalePanel();
    ~QoScale_CustomScalePanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    // The toggle of pitch class 0 (C) .. 11 (B), or nullptr.
    juce::TextButton* getButtonForPitchClass (int pitchClass);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::SharedResourcePointer<QoCLAF_CustomScaleButton> look;
    juce::Rectangle<int> pageBounds;
    juce::Rectangle<int> whiteRects[7];
    juce::Rectangle<int> blackRects[5];
    juce::StringArray parameterIds;
    juce::TextButton whiteKeys[7];   // C, D, E, F, G, A, B
    juce::TextButton blackKeys[5];   // C#, D#, F#, G#, A#
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoScale_CustomScalePanel)
};

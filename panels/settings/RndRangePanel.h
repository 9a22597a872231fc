#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_NumbBoxSlider.h"
#include "editor/PopupSlider.h"
#include "panels/settings/RCButton2.h"
#include "panels/settings/RCButton3.h"

// The randomize ranges of pitch, octave, velocity, gate, probability and
// shift (interface state "rndrange1".."rndrange6", shown as percentages),
// with an "R" / "C" pair per row kind and one for all rows, each acting on
// the three sequencer blocks.
class RndRangePanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numRanges = 6;
    static constexpr int numColumns = 7;

    RndRangePanel();
    ~RndRangePanel() override;

    // Shows the stored ranges and follows them from then on (a paste, a
    // preset or a host restore changes them under an open editor); writes
    // nothing back.
    void attach (juce::AudioProcessorValueTreeState& state);

    static juce::String getRangeTooltip (int index);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void valueChanged (juce::Value&) override;

    juce::SharedResourcePointer<QoCLAF_NumbBoxSlider> look;
    juce::Array<juce::Rectangle<int>> columnRects;
    juce::Array<juce::Rectangle<int>> buttonRects;
    juce::Rectangle<int> allRowsRect;
    PopupSlider rangeSliders[numRanges];
    juce::OwnedArray<RCButton2> rowButtons;
    RCButton3 allRowsButton;
    // Row kind of each column, left to right: pitch, on/off, octave,
    // velocity, gate, probability, shift.
    const int columnKinds[numColumns] { 0, 6, 1, 2, 3, 4, 5 };

    // "rndrange1".."rndrange6" of the interface state, once attached.
    juce::Value rangeValues[numRanges];

private:
    static double toNumber (const juce::var& v)   { return v.toString().getDoubleValue(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndRangePanel)
};

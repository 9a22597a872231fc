#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"

// A row of N text buttons in radio group 1000 that chooses one value 0..N-1 of
// an integer parameter. A slider that is never shown carries the value and is
// bound to the parameter; a click moves the slider (as one gesture, so it is
// one undo step and one host gesture), and a parameter change lights the
// matching button on the next asynchronous update.
class QoRadioSelector : public QoKTR2_GuiBase
{
public:
    static constexpr int radioGroup = 1000;

    struct Design
    {
        juce::StringArray texts;
        juce::String tooltip;
        juce::Colour buttonOn, buttonOff, textOff, textOn;
        juce::Colour fill;
        juce::Array<int> connectedEdges;   // one entry per button
        juce::String sliderName;
        float widthFactor = 0.25f;         // button width as a fraction of the width
        bool gapFromWidth = false;         // gap max(1, w * 0.15) instead of 0
        bool stacked = false;              // buttons on top of each other
        bool opaqueButtons = true;
        bool buttonsTakeParameterId = false;
    };

    using ButtonFactory = std::function<std::unique_ptr<juce::TextButton> (int index)>;

    QoRadioSelector (const Design& design, juce::LookAndFeel& look, const ButtonFactory& makeButton = {});
    ~QoRadioSelector() override;

    // Binds the value slider to the parameter and lights the button of the
    // parameter's value (clamped into 0..N-1).
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    int getNumButtons() const noexcept   { return buttons.size(); }

    const Design design;
    juce::OwnedArray<juce::TextButton> buttons;
    int selectedIndex = 0;
    juce::Slider valueSlider;
    juce::StringArray texts;
    juce::Array<juce::Rectangle<int>> buttonAreas;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoRadioSelector)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/GuiColourPalette.h"
#include "editor/StepRowIndexMap.h"

// Returns 0.5 for a value strictly between 0.47 and 0.53, else the value.
double snapValueToCentre (double value);

// The base of every editor panel: a component that is also an asynchronous
// updater, a timer and a listener of sliders, buttons, combo boxes and values,
// all with empty callbacks, plus a layout hook and the shared palette and row
// map.
class QoKTR2_GuiBase : public juce::Component,
                       public juce::AsyncUpdater,
                       public juce::Timer,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::Value::Listener
{
public:
    QoKTR2_GuiBase();
    ~QoKTR2_GuiBase() override;

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    virtual void relay (int a, int b, int c);
    virtual void onRelay (int a, int b, int c);
    // Computes the children's rectangles from the current size; panels call
    // it first in resized().
    virtual void updateLayout();
    virtual void setupRotarySlider (juce::Slider& slider, juce::LookAndFeel* look,
                                    const juce::String& name, const juce::String& tooltip);

protected:
    // Takes the current size into localBounds and localBoundsF; false when
    // it is the size of the last layout (nothing to lay out again).
    bool takeNewLocalBounds();

    juce::SharedResourcePointer<StepRowIndexMap> rowIndexMap;
    juce::Rectangle<int> localBounds;
    juce::Rectangle<float> localBoundsF;
    juce::SharedResourcePointer<GuiColourPalette> palette;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_GuiBase)
};

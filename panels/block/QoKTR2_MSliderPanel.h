#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoCLAF_MSlider.h"
#include "editor/QoCLAF_OctSlider.h"
#include "editor/QoCLAF_TargetParamLabel.h"
#include "editor/QoCLAF_ValDispLabel.h"
#include "editor/QoKTR2_GuiBase.h"

// One row of eight step sliders of a sequencer block (pitch, octave,
// velocity, gate, probability or shift) with a value label under each slider
// and the row's name. The sliders take no mouse events: the row forwards each
// press, drag step, double-click and (with the option on) wheel event to the
// slider under the pointer, so a drag draws a curve across the steps. One
// press and its drag are one undo step.
class QoKTR2_MSliderPanel : public QoKTR2_GuiBase,
                            public juce::SettableTooltipClient
{
public:
    enum Kind { pitch = 0, octave, velocity, gate, probability, shift };
    static constexpr int numSteps = 8;

    // A step slider; the shift row's sliders snap a dragged value near the
    // centre onto the centre.
    class SnapSlider : public juce::Slider
    {
    public:
        double snapValue (double attemptedValue, DragMode dragMode) override;

        bool snapToCentre = false;
    };

    explicit QoKTR2_MSliderPanel (int kind);
    ~QoKTR2_MSliderPanel() override;

    // Binds slider i to the parameter idPrefix + (i + 1).
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& idPrefix);
    void setNumSteps (int sizeIndex);
    void setMouseWheelControl (bool on);
    void setScaleNoteNames (const juce::StringArray& names);
    void updateValueLabel (int step);
    // The text a value label shows for the slider value.
    juce::String valueText (double value) const;

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    // The last shown slider whose bounds hold the point, or nullptr.
    SnapSlider* sliderAt (juce::Point<int> position) const;

    juce::SharedResourcePointer<QoCLAF_MSlider> sliderLook;
    juce::SharedResourcePointer<QoCLAF_OctSlider> octLook;
    juce::SharedResourcePointer<QoCLAF_ValDispLabel> valueLabelLook;
    juce::SharedResourcePointer<QoCLAF_TargetParamLabel> titleLook;

    juce::Rectangle<int> sliderArea, labelStrip, titleArea;
    juce::Array<juce::Rectangle<int>> sliderRects, labelRects;

    const int kind;
    juce::Colour rowColour;
    juce::String kindName;
    int sizeIndex = 3;
    bool wheelControl = false;
    juce::OwnedArray<SnapSlider> sliders;
    SnapSlider* currentSlider = nullptr;
    juce::OwnedArray<juce::Label> valueLabels;
    juce::Label titleLabel;
    juce::Path frame;
    juce::StringArray noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    juce::OwnedArray<juce::SliderParameterAttachment> attachments;

private:
    juce::AudioProcessorValueTreeState* boundState = nullptr;
    bool forwardingWheel = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_MSliderPanel)
};

/*
 * Builds the two-button MIDI trigger mode selector. makeDesign fills the design before the base is
 * built, taking colours by index from the shared palette.
 */
#include "panels/selectors/TrigModeButton.h"

TrigModeButton::TrigModeButton()
    : QoRadioSelector (makeDesign(), *look)
{
}

TrigModeButton::~TrigModeButton() = default;

QoRadioSelector::Design TrigModeButton::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto& p = *palette;
    Design d;
    d.texts = { "1", "2" };
    d.tooltip = "Midi Trig Mode  :  sets the midi trigger mode,  '1' = trig note will trig block chainer start/stop,  '2' = while trig note is pressed, block chainer will continue to run";
    d.buttonOn = p[10];
    d.buttonOff = p[9];
    d.textOff = p[13];
    d.textOn = p[12];
    d.fill = p[9];
    // There is one edge per text, in order: "1" joins on its right and "2" on its left, so the
    // pair reads as one control.
    d.connectedEdges = { juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft };
    d.sliderName = "Midi Trig Mode";
    d.widthFactor = 0.49f;
    d.stacked = false;
    d.opaqueButtons = true;
    d.buttonsTakeParameterId = true;
    return d;
}

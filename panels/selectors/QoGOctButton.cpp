/*
 * Builds the five-button global octave selector labelled -2 to +2. As with every QoRadioSelector,
 * the buttons stand for slider values 0 to 4 in label order.
 */
#include "panels/selectors/QoGOctButton.h"

QoGOctButton::QoGOctButton()
    : QoRadioSelector (makeDesign(), *look)
{
}

QoGOctButton::~QoGOctButton() = default;

QoRadioSelector::Design QoGOctButton::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto& p = *palette;
    Design d;
    d.texts = { "-2", "-1", "0", "+1", "+2" };
    d.tooltip = "Global Octave  :  sets the global octave value (-2 ~ +2)";
    d.buttonOn = p[10];
    d.buttonOff = p[9];
    d.textOff = p[13];
    d.textOn = p[12];
    d.fill = p[9];
    d.connectedEdges = { juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft };
    d.sliderName = "GOct";
    // Five buttons at 19 percent each fill 95 percent of the width, with no gaps, centred.
    d.widthFactor = 0.19f;
    d.stacked = false;
    d.opaqueButtons = true;
    // attach gives every button the parameter ID as its component ID.
    d.buttonsTakeParameterId = true;
    return d;
}

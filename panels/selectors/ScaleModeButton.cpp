/*
 * Builds the scale mode selector: "Normal" stacked above "Custom". The upper button joins at its
 * bottom and the lower at its top, the buttons are not opaque, and the stacked layout ignores
 * widthFactor.
 */
#include "panels/selectors/ScaleModeButton.h"

ScaleModeButton::ScaleModeButton()
    : QoRadioSelector (makeDesign(), *look)
{
}

ScaleModeButton::~ScaleModeButton() = default;

QoRadioSelector::Design ScaleModeButton::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto& p = *palette;
    Design d;
    d.texts = { "Normal", "Custom" };
    d.tooltip = "Scale Mode  :  changes the scale mode";
    d.buttonOn = p[10];
    d.buttonOff = p[9];
    d.textOff = p[13];
    d.textOn = p[12];
    d.fill = p[9];
    d.connectedEdges = { juce::Button::ConnectedOnBottom,
                         juce::Button::ConnectedOnTop };
    d.sliderName = {};
    d.widthFactor = 0.0f;
    d.stacked = true;
    d.opaqueButtons = false;
    // At attach both buttons take the parameter ID as their component ID.
    d.buttonsTakeParameterId = true;
    return d;
}

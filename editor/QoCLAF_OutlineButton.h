#pragma once

#include "editor/QoCLAF_Base.h"

// Common drawing of the rounded outline selector buttons: on the button
// colour, a rounded outline (square at connected edges) in a fixed colour,
// filled with the accent colour while on (and, where asked, while held), and
// stroked thicker in the accent colour while highlighted. Subclasses draw the
// text, using the text colour given here.
class QoCLAF_OutlineButton : public QoCLAF_Base
{
public:
    ~QoCLAF_OutlineButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    QoCLAF_OutlineButton (juce::Colour outlineColour, bool fillsWhileDown);

    // The on-text colour when on; else the off-text colour, lighter while the
    // mouse is over the button.
    static juce::Colour getTextColour (juce::TextButton&);

private:
    const juce::Colour outlineColour;
    const bool fillsWhileDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_OutlineButton)
};

/*
 * Builds the randomize-range section: six range knobs, one RCButton2 for each entry of
 * columnKinds, and an RCButton3. Each knob mirrors a "rndrange1".."rndrange6" property of the
 * "uistate" child through a juce::Value listener. A finished drag sends the knob's value to the
 * processor's setRandomRange and does not write the property. Layout puts the knob columns side by
 * side along the bottom, a row button above each column and the all-rows pair at the right.
 */
#include "panels/settings/RndRangePanel.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

namespace
{
    int part (int v, float f)   { return QoPanelMath::mul (v, f); }
}

juce::String RndRangePanel::getRangeTooltip (int index)
{
    static const char* const names[numRanges] = { "Pitch", "Octave", "Velocity", "Gate", "Probability", "Shift" };
    // An index outside 0..5 gets an empty tooltip.
    return juce::isPositiveAndBelow (index, numRanges) ? "Randomize Range > " + juce::String (names[index])
                                                       : juce::String();
}

RndRangePanel::RndRangePanel()
{
    for (int i = 0; i < numRanges; ++i)
    {
        auto& s = rangeSliders[i];
        addAndMakeVisible (s);
        s.setLookAndFeel (&look.get());
        s.setName ("Range");
        s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // Start and end angles in radians; true makes the knob stop at the ends instead of
        // wrapping.
        s.setRotaryParameters (4.0840702f, 8.4823008f, true);
        s.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        s.setPopupMenuEnabled (true);
        // Values run from 0 to 1 in steps of 0.01.
        s.setRange (0.0, 1.0, 0.01);
        s.setOpaque (true);
        s.setColour (juce::Slider::backgroundColourId, palette->getColour (9));
        s.setColour (juce::Slider::trackColourId, palette->getColour (9));
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
        // The value goes to the processor once, when a drag ends. Nothing is sent if no editor is
        // found among the parents.
        s.onDragEnd = [this, i]
        {
            if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
                editor->audioProcessor.setRandomRange (i, (float) rangeSliders[i].getValue());
        };
    }

    for (int i = 0; i < numRanges; ++i)
    {
        // Knob i takes row kind i's colour, so the pitch knob matches the pitch buttons.
        rangeSliders[i].setColour (juce::Slider::textBoxTextColourId, RCButton2::getKindColour (i));
        rangeSliders[i].setTooltip (getRangeTooltip (i));
    }

    // The array owns the buttons it is given.
    for (int kind : columnKinds)
        addAndMakeVisible (rowButtons.add (new RCButton2 (kind)));

    addAndMakeVisible (allRowsButton);
    setOpaque (true);
}

RndRangePanel::~RndRangePanel()
{
    // The listeners come off before the Values are destroyed.
    for (auto& v : rangeValues)
        v.removeListener (this);
    for (auto& s : rangeSliders)
        s.setLookAndFeel (nullptr);
}

void RndRangePanel::attach (juce::AudioProcessorValueTreeState& state)
{
    auto uiState = state.state.getChildWithName ("uistate");

    for (int i = 0; i < numRanges; ++i)
    {
        const juce::Identifier name ("rndrange" + juce::String (i + 1));
        // Removing before adding keeps one listener per Value when attach runs again; referTo
        // switches the Value to the new property.
        rangeValues[i].removeListener (this);
        rangeValues[i].referTo (uiState.getPropertyAsValue (name, nullptr));
        rangeValues[i].addListener (this);

        // A missing property reads as 0. Shown without a notification: nothing
        // listens to it, and the value is only shown, never written back.
        rangeSliders[i].setValue (toNumber (rangeValues[i].getValue()), juce::dontSendNotification);
    }
}

void RndRangePanel::valueChanged (juce::Value& value)
{
    // Finds the knob whose Value shares this source. For example a change to "rndrange3" updates
    // knob 2.
    for (int i = 0; i < numRanges; ++i)
        if (rangeValues[i].refersToSameSourceAs (value))
            rangeSliders[i].setValue (toNumber (value.getValue()), juce::dontSendNotification);
}

void RndRangePanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void RndRangePanel::updateLayout()
{
    if (! takeNewLocalBounds())
        return;

    const int w = localBounds.getWidth();
    const int h = localBounds.getHeight();

    // Margins are 8% of the width and 11% of the height. The top 38% of the inner box is left
    // clear.
    const int dy = part (h, 0.11f);
    const int dx = part (w, 0.08f);
    const int bw = juce::jmax (0, w - 2 * dx);
    const int bh = juce::jmax (0, h - 2 * dy);

    const int th = juce::jmin (bh, part (bh, 0.38f));
    const int rest = bh - th;
    // Knobs take 72% of what remains and end at the bottom of the inner box.
    const int sh = juce::jmin (rest, part (rest, 0.72f));
    const int sy = dy + bh - sh;

    columnRects.clearQuick();
    // The first column starts at 2.5% of the width (at least 1) and is 13.3% of the inner width
    // wide. Each next column follows after a gap of 20% of a column's width.
    columnRects.add ({ juce::jmax (1, part (w, 0.025f)), sy, part (bw, 0.133f), sh });
    const int gap = part (columnRects[0].getWidth(), 0.2f);
    for (int c = 1; c < numColumns; ++c)
        columnRects.add (columnRects[c - 1].withX (columnRects[c - 1].getRight() + gap));

    // Row buttons run from 15% of the height down to 10% of the height above the knob tops, each
    // over its own column.
    const int top = part (h, 0.15f);
    const int bottom = sy - part (h, 0.1f);
    buttonRects.clearQuick();
    for (const auto& c : columnRects)
        buttonRects.add ({ c.getX(), juce::jmin (top, bottom), c.getWidth(), juce::jmax (0, bottom - top) });

    // The all-rows pair starts after the last column and runs from the buttons' top to the knob
    // bottoms, ending one gap before the right edge.
    const int ax = columnRects.getLast().getRight() + gap;
    const int allBottom = sy + sh;
    allRowsRect = { ax, juce::jmin (top, allBottom), juce::jmax (0, (w - gap) - ax), juce::jmax (0, allBottom - top) };
}

void RndRangePanel::resized()
{
    updateLayout();

    // The on/off column (column 1) has no range slider.
    rangeSliders[0].setBounds (columnRects[0]);
    // Knob i goes in column i + 1; for example knob 1 goes in column 2.
    for (int i = 1; i < numRanges; ++i)
        rangeSliders[i].setBounds (columnRects[i + 1]);

    // Button j uses rectangle j, so there must be at least as many columns as row buttons.
    for (int j = 0; j < rowButtons.size(); ++j)
        rowButtons[j]->setBounds (buttonRects[j]);

    allRowsButton.setBounds (allRowsRect);
}

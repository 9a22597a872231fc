/*
 * Creates eight "Lock" toggles that share one look and one tooltip. attach ties each toggle to its
 * own parameter through a ButtonAttachment. setNumSteps shows and enables only the first sizeIndex
 * + 1 toggles, then lays the row out again. updateLayout recomputes on every call. It leaves a
 * 1-pixel border, sizes the buttons from stepWidthFactor for the current size index, and centres
 * them with gaps of at least 1 pixel.
 */
#include "panels/block/StepLockPanel.h"
#include "panels/QoPanelMath.h"

StepLockPanel::StepLockPanel()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto* button = buttons.add (new juce::TextButton());
        addAndMakeVisible (button);
        button->setLookAndFeel (&look.get());
        button->setButtonText ("Lock");
        button->setClickingTogglesState (true);
        button->setOpaque (true);
        button->setTooltip ("Step Lock  :  if lock is active,  that step will not be affected by randomize action");
        button->setColour (juce::TextButton::buttonOnColourId, palette->getColour (3).darker (0.3f));
        button->setColour (juce::TextButton::buttonColourId, palette->getColour (0));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff484848));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
    }

    setOpaque (true);
}

StepLockPanel::~StepLockPanel()
{
    // The attachments hold references to the buttons, so they are released before the buttons are
    // touched.
    attachments.clear();

    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
}

void StepLockPanel::attach (juce::AudioProcessorValueTreeState& state, const juce::String& idPrefix)
{
    // Calling attach again replaces the old bindings instead of adding to them.
    attachments.clear();

    for (int i = 0; i < numSteps; ++i)
        attachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (
            state, idPrefix + juce::String (i + 1), *buttons[i]));
}

void StepLockPanel::setNumSteps (int newSizeIndex)
{
    // The index is clamped, so 12 becomes 7 (all eight steps) and -1 becomes 0 (one step).
    sizeIndex = juce::jlimit (0, numSteps - 1, newSizeIndex);

    for (int i = 0; i < numSteps; ++i)
    {
        const bool shown = i <= sizeIndex;
        buttons[i]->setVisible (shown);
        buttons[i]->setEnabled (shown);
    }

    localBounds = {};
    // Gives bounds to any buttons that have just become visible.
    resized();
}

void StepLockPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void StepLockPanel::resized()
{
    updateLayout();

    // Hidden buttons are skipped and keep their old bounds.
    for (int i = 0; i <= sizeIndex && i < buttonRects.size(); ++i)
        buttons[i]->setBounds (buttonRects[i]);
}

void StepLockPanel::updateLayout()
{
    using M = QoPanelMath;
    localBounds = { 0, 0, getWidth(), getHeight() };
    localBoundsF = localBounds.toFloat();

    // A 1-pixel border on each side; sizes under 3 collapse to 0 so the inner size cannot go
    // negative.
    const auto innerW = getWidth() < 3 ? 0 : getWidth() - 2;
    const auto innerH = getHeight() < 3 ? 0 : getHeight() - 2;
    const auto n = sizeIndex;
    const auto bw = M::max0 (M::mul (innerW, M::stepWidthFactor (n)));
    const auto gap = juce::jmax (1, M::mul (bw, 0.005f));
    // Centring inside the border: with innerW 201, bw 40 and gap 1, four buttons take 163 pixels,
    // so x0 = 1 + 19 = 20.
    const auto x0 = 1 + M::mul (innerW - (n + 1) * bw - n * gap, 0.5f);

    buttonRects.clearQuick();
    for (int i = 0; i <= n; ++i)
        buttonRects.add ({ x0 + i * (bw + gap), 1, bw, innerH });
}

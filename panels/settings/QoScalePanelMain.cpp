/*
 * Shows the scaler: title, mode selector, lock button and a page for the selected mode. Both pages
 * exist from construction. showPages makes the page for the selected index visible and enabled,
 * and hides and disables the other. It runs from resized, which in turn runs when the selector's
 * slider value changes or when the 300 ms timer sees a new index. Clicking lock writes the
 * processor's scale lock, while the stored "scalelock" property only drives what the button shows.
 */
#include "panels/settings/QoScalePanelMain.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

namespace
{
    int part (int v, float f)   { return QoPanelMath::mul (v, f); }
}

QoScalePanelMain::QoScalePanelMain()
{
    addAndMakeVisible (modeSelector);

    // Listening to the selector's slider value lets a mode change re-run resized and so swap
    // pages.
    modeValue.referTo (modeSelector.valueSlider.getValueObject());
    modeValue.addListener (this);

    normalPage = std::make_unique<QoScale_NormalScalePanel>();
    addAndMakeVisible (*normalPage);
    customPage = std::make_unique<QoScale_CustomScalePanel>();
    addAndMakeVisible (*customPage);

    addAndMakeVisible (lockButton);
    lockButton.setButtonText ("Lock");
    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setTooltip ("Scale Lock  :  if lock is active, scale setting will not affected by preset changes");
    lockButton.setColour (juce::TextButton::buttonOnColourId, palette->getColour (10));
    lockButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    lockButton.setColour (juce::TextButton::buttonColourId, palette->getColour (9));
    lockButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff585858));
    lockButton.setComponentID ("scalelock");
    lockButton.onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->audioProcessor.setScaleLock (lockButton.getToggleState());
    };

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("Scaler", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&titleLook.get());
    titleLabel.setEditable (false, false);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xff999999));

    // The timer is a second path to the same swap: it re-runs resized whenever the selected index
    // differs from lastIndex.
    startTimer (timerIntervalMs);
    setOpaque (true);
}

QoScalePanelMain::~QoScalePanelMain()
{
    // Pending updates and the timer are stopped first, so no callback runs while listeners and
    // pages are being removed.
    cancelPendingUpdate();
    stopTimer();
    lockValue.removeListener (this);
    modeValue.removeListener (this);
    customPage.reset();
    normalPage.reset();
    lockButton.setLookAndFeel (nullptr);
    titleLabel.setLookAndFeel (nullptr);
}

int QoScalePanelMain::getSelectedModeIndex() const
{
    return modeSelector.selectedIndex;
}

void QoScalePanelMain::attach (juce::AudioProcessorValueTreeState& state)
{
    if (normalPage != nullptr)
        normalPage->attach (state);
    if (customPage != nullptr)
        customPage->attach (state);

    modeSelector.attach (state, "scaler_mode");

    lockValue.removeListener (this);
    lockValue.referTo (state.state.getChildWithName ("uistate").getPropertyAsValue ("scalelock", nullptr));
    lockValue.addListener (this);
    // Anything that parses above zero shows as locked, for example "1"; "0" shows as unlocked.
    // There is no notification, so onClick does not write the lock back.
    lockButton.setToggleState (lockValue.getValue().toString().getDoubleValue() > 0.0, juce::dontSendNotification);
}

void QoScalePanelMain::setScaleNoteNames (const juce::StringArray& names)
{
    if (getSelectedModeIndex() != 0 || normalPage == nullptr || names.size() != 12)
        return;

    normalPage->setScaleNoteNames (names);
}

void QoScalePanelMain::valueChanged (juce::Value& value)
{
    // A lock change only updates the toggle; a mode change redoes the whole layout so the right
    // page shows.
    if (value.refersToSameSourceAs (lockValue))
        lockButton.setToggleState (lockValue.getValue().toString().getDoubleValue() > 0.0, juce::dontSendNotification);
    else if (value.refersToSameSourceAs (modeValue))
        resized();
}

void QoScalePanelMain::timerCallback()
{
    const int index = getSelectedModeIndex();
    if (index != lastIndex)
    {
        lastIndex = index;
        resized();
    }
}

void QoScalePanelMain::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoScalePanelMain::updateLayout()
{
    if (! takeNewLocalBounds())
        return;

    const int w = localBounds.getWidth();
    const int h = localBounds.getHeight();

    const int pw = juce::jmin (w, part (w, 0.7f));
    // The page column is the right 70% of the width, less 4% of itself on its right side.
    const int pw2 = pw - juce::jmin (pw, part (pw, 0.04f));
    const int py = part (h, 0.1f);
    pageRect = { w - pw + 1, py, juce::jmax (0, pw2 - 2), juce::jmax (0, h - 2 * py) };

    const int lw = w - pw;
    const int lx = juce::jmin (lw, part (lw, 0.038f));
    const int lw2 = lw - lx;

    // py, 10% of the height, is both the page's vertical inset and the left column's horizontal
    // inset.
    titleRect = { lx + py, part (h, 0.06f), juce::jmax (0, lw2 - 2 * py), part (h, 0.17f) };
    selectorRect = { titleRect.getX(), titleRect.getBottom() + juce::jmax (1, part (h, 0.08f)),
                     titleRect.getWidth(), part (h, 0.39f) };

    const int top = selectorRect.getBottom() + juce::jmax (1, part (h, 0.07f));
    const int bottom = part (h, 0.925f);
    // The lock fills what remains from below the selector to 92.5% of the height. It is empty
    // rather than negative when the selector reaches past that point.
    lockRect = { titleRect.getX(), juce::jmin (top, bottom), titleRect.getWidth(), juce::jmax (0, bottom - top) };
}

void QoScalePanelMain::resized()
{
    updateLayout();
    titleLabel.setBounds (titleRect);
    modeSelector.setBounds (selectorRect);
    lockButton.setBounds (lockRect);
    showPages();
}

void QoScalePanelMain::showPages()
{
    const int ph = pageRect.getHeight();
    // The custom page is trimmed by 10% of its height at top and bottom: ph 100 gives y + 10 and
    // height 80.
    const auto shrunk = pageRect.withY (pageRect.getY() + part (ph, 0.1f))
                                .withHeight (juce::jmax (0, ph - 2 * part (ph, 0.1f)));
    const int index = getSelectedModeIndex();

    // Index 0 is "Normal"; any other index shows the custom page.
    if (index == 0)
    {
        if (normalPage != nullptr)
        {
            normalPage->setVisible (true);
            normalPage->setEnabled (true);
            normalPage->setBounds (pageRect);
        }
        if (customPage != nullptr)
        {
            customPage->setVisible (false);
            customPage->setEnabled (false);
            customPage->setBounds (shrunk);
        }

        // Names pushed while "Custom" showed were dropped: back on "Normal",
        // ask the editor for the current ones.
        if (shownPage == 1)
            if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
                editor->scaleNamesPending = true;
    }
    else
    {
        if (customPage != nullptr)
        {
            customPage->setVisible (true);
            customPage->setEnabled (true);
            customPage->setBounds (shrunk);
        }
        if (normalPage != nullptr)
        {
            normalPage->setVisible (false);
            normalPage->setEnabled (false);
            normalPage->setBounds (pageRect);
        }
    }

    // Records the page just shown so the next call can tell a return from "Custom". The first call
    // starts from -1, so it does not raise the flag.
    shownPage = index == 0 ? 0 : 1;
}

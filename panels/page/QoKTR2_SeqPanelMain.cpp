/*
 * Builds the sequencer page: the control column on the left and the block view on the right.
 * attach and setScaleNoteNames are passed on to both. The page also keeps its viewport's
 * horizontal scroll position. attach reads the stored fraction from the "uistate" child and
 * applies it 100 ms later. The destructor writes it back through the processor only once the
 * 3-second timer has set readyToSave, so a panel destroyed within its first three seconds stores
 * nothing.
 */
#include "panels/page/QoKTR2_SeqPanelMain.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

QoKTR2_SeqPanelMain::QoKTR2_SeqPanelMain()
{
    addAndMakeVisible (blockView);
    addAndMakeVisible (controlColumn);
    setOpaque (true);

    // The SafePointer becomes null if the panel is deleted first, so the delayed callback then
    // does nothing.
    juce::Component::SafePointer<QoKTR2_SeqPanelMain> safeThis (this);
    juce::Timer::callAfterDelay (readyToSaveDelayMs, [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->readyToSave = true;
    });
}

QoKTR2_SeqPanelMain::~QoKTR2_SeqPanelMain()
{
    if (readyToSave)
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
        {
            // Stored as view x divided by viewport width, with a floor of 10 on the divisor so a
            // zero width cannot divide by zero; view x 300 in a 600-wide viewport stores 0.5.
            const auto position = (double) viewport.getViewPositionX() / juce::jmax ((double) viewport.getWidth(), 10.0);
            editor->audioProcessor.setScrollPosition (0, position);
        }
    }
}

void QoKTR2_SeqPanelMain::attach (juce::AudioProcessorValueTreeState& state)
{
    blockView.attach (state);
    controlColumn.attach (state);

    const auto stored = state.state.getChildWithName ("uistate").getProperty ("mainscrollpos")
                            .toString().getDoubleValue();
    // Non-finite stored values fall back to 0; any other value is clamped into 0..1.
    scrollPosition = std::isfinite (stored) ? juce::jlimit (0.0, 1.0, stored) : 0.0;

    juce::Component::SafePointer<QoKTR2_SeqPanelMain> safeThis (this);
    // Restoring is deferred rather than done here; the SafePointer drops the call if the panel is
    // gone by then.
    juce::Timer::callAfterDelay (scrollRestoreDelayMs, [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->restoreScrollPosition();
    });
}

void QoKTR2_SeqPanelMain::restoreScrollPosition()
{
    if (auto* content = viewport.getViewedComponent())
    {
        // The fraction is applied to the scrollable range: content 2000 wide, viewport 800,
        // position 0.25 gives x = 300. The vertical position always ends up 0.
        const auto x = juce::jmax (0, juce::roundToInt ((content->getWidth() - viewport.getWidth()) * scrollPosition));
        const auto y = juce::jmax (0, juce::roundToInt ((content->getHeight() - viewport.getHeight()) * 0.0));
        viewport.setViewPosition (x, y);
    }
}

void QoKTR2_SeqPanelMain::setMouseWheelControl (bool on)
{
    blockView.setMouseWheelControl (on);
}

void QoKTR2_SeqPanelMain::setScaleNoteNames (const juce::StringArray& names)
{
    blockView.setScaleNoteNames (names);
    controlColumn.setScaleNoteNames (names);
}

void QoKTR2_SeqPanelMain::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
    g.setColour (juce::Colour (0xff303030));
    g.fillRect (controlColumnArea);
}

void QoKTR2_SeqPanelMain::resized()
{
    updateLayout();
    blockView.setBounds (blockViewArea);
    controlColumn.setBounds (controlColumnArea);
}

void QoKTR2_SeqPanelMain::updateLayout()
{
    using M = QoPanelMath;
    localBounds = { 0, 0, getWidth(), getHeight() };
    localBoundsF = localBounds.toFloat();

    auto r = localBounds;
    // The control column takes 27.8 percent of the width (about 278 of 1000). A right margin of at
    // least one pixel and a one-pixel gap on the left are then cut away, and what remains goes to
    // the block view.
    controlColumnArea = r.removeFromLeft (M::mul (getWidth(), 0.278f));
    r.removeFromRight (juce::jmax (1, M::mul (r.getWidth(), 0.0075f)));
    r.removeFromLeft (1);
    blockViewArea = r;
}

/*
 * Builds the block-chainer panel and hosts the grid page in a horizontally scrolling viewport. The
 * page is owned by gridPage, not by the viewport. attach binds the power button to "bc_onoff" and
 * forwards the state to the grid page, the control row and the snapshot row. It also reads the
 * auto-scroll flag and a 0..1 scroll share from the "uistate" child, then restores the scroll
 * position 100 ms later. updateLayout sizes the grid page itself so the ten row labels can line up
 * with its cells, and resized keeps the scroll share across relayouts. The destructor writes the
 * share back to the processor, but only once saveReadyDelayMs has passed since construction.
 */
#include "panels/chainer/QoKTR2_BcMainPanel.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"
#include <cmath>

namespace
{
    double readNumber (const juce::ValueTree& uiState, const char* property)
    {
        // A missing or non-numeric property parses to 0, and an infinite or NaN result also
        // becomes 0.0.
        const auto value = uiState.getProperty (property).toString().getDoubleValue();
        return std::isfinite (value) ? value : 0.0;
    }
}

QoKTR2_BcMainPanel::QoKTR2_BcMainPanel()
    : gridPage (std::make_unique<QoKTR2_BcGridSeqPanel>())
{
    addAndMakeVisible (ctrlPanel);
    addAndMakeVisible (snapSelector);
    addAndMakeVisible (rotatePair);

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("Block Chainer", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&labelLook.get());
    titleLabel.setOpaque (true);
    titleLabel.setEditable (false);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303030));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));

    powerButton.setName ("Block Chainer OnOff");
    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.setTooltip ("Block Chainer On/Off :  switches the block chainer on/off");
    powerButton.setClickingTogglesState (true);
    powerButton.setOpaque (true);
    powerButton.setColour (juce::TextButton::buttonColourId, palette->getColour (9));
    powerButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    powerButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
    powerButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    addAndMakeVisible (powerButton);

    // Grid rows of the values 9 down to 0; only blocks 1 to 3 play.
    const char* rowTexts[numRowLabels] = { "-", "-", "-", "-", "-", "-", "-", "3", "2", "1" };
    for (int i = 0; i < numRowLabels; ++i)
    {
        auto& label = rowLabels[i];
        addAndMakeVisible (label);
        label.setText (rowTexts[i], juce::dontSendNotification);
        label.setLookAndFeel (&labelLook.get());
        label.setOpaque (true);
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303030));
        label.setColour (juce::Label::textColourId, juce::Colour (0xff707070));
    }

    addAndMakeVisible (viewport);
    viewport.setLookAndFeel (&viewportLook.get());
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff909090));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff909090));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, palette->getColour (0));
    viewport.getHorizontalScrollBar().setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    // A touch or pen drag on the grid paints it; it must not scroll the view.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    // Passing false means the viewport does not delete the page; gridPage owns it.
    viewport.setViewedComponent (gridPage.get(), false);

    addAndMakeVisible (autoScrollToggle);
    autoScrollToggle.setLookAndFeel (&tickLook.get());
    autoScrollToggle.setButtonText ("Mouse Auto Scroll");
    autoScrollToggle.setOpaque (true);
    autoScrollToggle.setColour (juce::ToggleButton::textColourId, juce::Colour (0xff506fd2));
    autoScrollToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xff7890dc));
    autoScrollToggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xff506fd2));
    autoScrollToggle.setTooltip ("Auto Scroll On/Off  :  if this is active, grid panel will be auto scrolled");
    autoScrollToggle.onClick = [this]
    {
        // Outside an editor there is no processor, and the click only changes the toggle.
        if (auto* processor = findProcessor())
            processor->setChainerAutoScroll (autoScrollToggle.getToggleState());
    };

    setOpaque (true);

    juce::Component::SafePointer<QoKTR2_BcMainPanel> safeThis (this);
    // Until this fires, 3000 ms after construction, the destructor writes no scroll position.
    juce::Timer::callAfterDelay (saveReadyDelayMs, [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->scrollSaveReady = true;
    });
}

QoKTR2_BcMainPanel::~QoKTR2_BcMainPanel()
{
    if (scrollSaveReady)
    {
        if (auto* processor = findProcessor())
        {
            // A view that still shows the stored position keeps the stored value: saving it
            // again from whole pixels would move it a little on every close.
            const auto viewX = viewport.getViewPositionX();
            auto* viewed = viewport.getViewedComponent();
            // This is the same formula the delayed restore in attach uses. For example, a page
            // 4000 wide in a viewport 1000 wide with scrollPosition 0.25 gives 750.
            const bool atStoredPosition = viewed != nullptr
                && viewX == juce::jmax (0, juce::roundToInt ((viewed->getWidth() - viewport.getWidth()) * scrollPosition));

            if (! atStoredPosition)
            {
                // The page is four viewport widths wide, so the scroll range is about three
                // widths. With width 1000 and viewX 1500, 1.5 * 0.33333333 gives 0.5, which is
                // 1500 / 3000.
                const auto p = (double) viewX / juce::jmax ((double) viewport.getWidth(), 10.0);
                processor->setScrollPosition (1, p * 0.33333333);
            }
        }
    }

    // The viewport lets go of the page before gridPage deletes it, and the power attachment is
    // released before the button's look-and-feel is cleared.
    viewport.setViewedComponent (nullptr, false);
    gridPage.reset();
    powerAttachment.reset();

    powerButton.setLookAndFeel (nullptr);
    autoScrollToggle.setLookAndFeel (nullptr);
    viewport.setLookAndFeel (nullptr);
    for (auto& label : rowLabels)
        label.setLookAndFeel (nullptr);
    titleLabel.setLookAndFeel (nullptr);
}

Qoktr2FreeAudioProcessor* QoKTR2_BcMainPanel::findProcessor() const
{
    if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
        return &editor->audioProcessor;

    // Returns null whenever the panel has no editor ancestor.
    return nullptr;
}

void QoKTR2_BcMainPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        state, "bc_onoff", powerButton);

    if (gridPage != nullptr)
        gridPage->attach (state);

    const auto uiState = state.state.getChildWithName ("uistate");
    autoScrollToggle.setToggleState (readNumber (uiState, "bcpanel_autoscroll") > 0.0,
                                     juce::dontSendNotification);

    ctrlPanel.attach (state);
    snapSelector.attach (state);

    // A stored share outside 0..1 is clamped, so the restored position stays within the scroll
    // range.
    scrollPosition = juce::jlimit (0.0, 1.0, readNumber (uiState, "bcscrollpos"));

    juce::Component::SafePointer<QoKTR2_BcMainPanel> safeThis (this);
    // The restore waits scrollRestoreDelayMs. If the panel is deleted first, the SafePointer
    // becomes null and nothing happens.
    juce::Timer::callAfterDelay (scrollRestoreDelayMs, [safeThis]
    {
        if (safeThis == nullptr)
            return;

        auto& vp = safeThis->viewport;
        if (auto* viewed = vp.getViewedComponent())
        {
            const auto position = safeThis->scrollPosition;
            // The vertical share is 0.0, so the vertical position is always 0.
            vp.setViewPosition (juce::jmax (0, juce::roundToInt ((viewed->getWidth() - vp.getWidth()) * position)),
                                juce::jmax (0, juce::roundToInt ((viewed->getHeight() - vp.getHeight()) * 0.0)));
        }
    });
}

void QoKTR2_BcMainPanel::setNumEnabledSteps (int count)
{
    // Without a grid page this does nothing.
    if (gridPage != nullptr)
        gridPage->grid.setNumEnabledSteps (count);
}

void QoKTR2_BcMainPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Viewport::autoScroll reads the pointer in the viewport's own coordinates.
    if (autoScrollToggle.getToggleState())
    {
        const auto inViewport = e.getEventRelativeTo (&viewport);
        // Scrolling starts when the pointer is within 1 px of an edge or beyond it, moving at most
        // 5 px per call.
        viewport.autoScroll (inViewport.x, inViewport.y, 1, 5);
    }
}

void QoKTR2_BcMainPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoKTR2_BcMainPanel::updateLayout()
{
    const auto W = getWidth();
    const auto H = getHeight();

    // Unlike the grid and the page, this check has no empty-rectangle condition; any unchanged
    // size returns at once.
    if (localBounds == juce::Rectangle<int> (0, 0, W, H))
        return;

    localBounds = { 0, 0, W, H };
    localBoundsF = localBounds.toFloat();

    // Header and lower part.
    const auto hT = QoPanelMath::mul (H, 0.9f);
    // hT takes about nine tenths of the height for the grid and the rows below it, and hS is the
    // header above.
    const auto hS = H - hT;
    // The gap under the header is at least 1 px but never more than hT.
    const auto g1 = juce::jmin (hT, juce::jmax (1, QoPanelMath::mul (hT, 0.02f)));

    const auto r0 = juce::Rectangle<int> (0, 0, W, hS).reduced (QoPanelMath::mul (W, 0.1f), QoPanelMath::mul (hS, 0.139f));
    // r1 keeps the lower 85% of r0. r2 then narrows it and moves it to about 4% of the width from
    // the left.
    const auto r1 = r0.withTrimmedTop (r0.getHeight() - QoPanelMath::mul (r0.getHeight(), 0.85f));
    const auto r2 = r1.reduced (QoPanelMath::mul (r1.getWidth(), 0.2f), 0).withX (QoPanelMath::mul (W, 0.041f));

    const auto s = juce::jmin (r2.getWidth(), r2.getHeight());
    // The power button is s wide, where s is the shorter side of r2. The title follows after a gap
    // of at most half of s.
    powerArea = { r2.getX(), r2.getY(), s, r2.getHeight() };
    const auto gap = juce::jmin (r2.getWidth() - s, QoPanelMath::mul (s, 0.5f));
    titleArea = r2.withTrimmedLeft (s + gap);
    const auto wT = titleArea.getWidth();
    // The auto-scroll toggle is as wide as the title and sits at the right edge, inset by 8% of
    // its own width.
    autoScrollArea = { W - wT - QoPanelMath::mul (wT, 0.08f), r2.getY(), wT, r2.getHeight() };

    // Grid area: row-label strip on the left, the viewport on the right.
    auto gridArea = juce::Rectangle<int> (0, hS + g1, W, QoPanelMath::mul (QoPanelMath::max0 (hT - g1), 0.74f)).reduced (1);
    gridArea.removeFromRight (juce::jmax (1, QoPanelMath::mul (gridArea.getWidth(), 0.02f)));
    // The row-label strip takes 6% of the grid area's width, at least 1 px.
    const auto g3 = juce::jmax (1, QoPanelMath::mul (gridArea.getWidth(), 0.06f));
    const auto labelStrip = gridArea.removeFromLeft (g3);
    viewportArea = gridArea;

    // The scroll bar is 5% of the viewport's height, at least 2 px.
    scrollBarThickness = juce::jmax (2, QoPanelMath::mul (viewportArea.getHeight(), 0.05f));

    // The page is four viewport widths wide. Its height leaves room for the scroll bar, so the
    // page never scrolls vertically.
    gridPageArea = { viewportArea.getX(), viewportArea.getY(), QoPanelMath::max0 (QoPanelMath::mul (viewportArea.getWidth(), 4.0f)),
                     QoPanelMath::max0 (viewportArea.getHeight() - scrollBarThickness) };

    // The row labels line up with the grid's rows, so the page is sized here.
    int labelY = viewportArea.getY() + 1, labelH = 1;
    if (gridPage != nullptr)
    {
        gridPage->setSize (gridPageArea.getWidth(), gridPageArea.getHeight());
        labelY = viewportArea.getY() + gridPage->topStrip.getHeight() + 1;

        if (! gridPage->grid.cellRects.isEmpty())
        {
            // The grid's first cell y is in grid coordinates, and the grid sits below the page's
            // number strip, so both offsets are added. Label i then sits on grid row i, whose
            // value is 9 - i.
            labelY = viewportArea.getY() + gridPage->topStrip.getHeight() + gridPage->grid.cellRects[0].getY();
            labelH = gridPage->grid.getCellHeight();
        }
    }

    // A strip of zero width gets no inset.
    const auto labelInset = juce::jmin (g3, 1);
    for (int i = 0; i < numRowLabels; ++i)
        rowLabelAreas[i] = { labelStrip.getX() + labelInset, labelY + i * labelH, g3 - labelInset, labelH };

    // Control and snapshot rows.
    const auto margin = QoPanelMath::mul (W, 0.02f);
    ctrlArea = { margin, viewportArea.getBottom() + juce::jmax (1, QoPanelMath::mul (viewportArea.getHeight(), 0.05f)),
                 QoPanelMath::max0 (W - 2 * margin), QoPanelMath::max0 (QoPanelMath::mul (H, 0.085f)) };

    // The snapshot row starts below the control row, after a gap of 35% of the control row's
    // height, and runs down to 97.5% of H.
    const auto snapY = ctrlArea.getBottom() + juce::jmax (1, QoPanelMath::mul (ctrlArea.getHeight(), 0.35f));
    const auto snapRow = juce::Rectangle<int> (ctrlArea.getX(), snapY, ctrlArea.getWidth(),
                                               QoPanelMath::max0 (QoPanelMath::mul (H, 0.975f) - snapY));
    const auto rotateW = juce::jmin (snapRow.getWidth(), QoPanelMath::mul (snapRow.getWidth(), 0.21f));
    snapArea = snapRow.withWidth (snapRow.getWidth() - rotateW);
    // The rotate pair takes 21% of the snapshot row on the right, after a 1 px gap.
    rotateArea = snapRow.withTrimmedLeft (snapRow.getWidth() - rotateW).withTrimmedLeft (juce::jmin (1, rotateW));
}

void QoKTR2_BcMainPanel::resized()
{
    // A relayout keeps the grid where the user scrolled it, as a share of the
    // scroll range (the page's width follows the viewport's).
    double scrolled = 0.0;
    if (auto* viewed = viewport.getViewedComponent())
    {
        // The range uses getViewWidth, the visible width, so the share is 1 at the far right.
        const auto range = viewed->getWidth() - viewport.getViewWidth();
        if (range > 0)
            scrolled = juce::jlimit (0.0, 1.0, (double) viewport.getViewPositionX() / (double) range);
    }

    updateLayout();

    powerButton.setBounds (powerArea);
    titleLabel.setBounds (titleArea);
    autoScrollToggle.setBounds (autoScrollArea);
    viewport.setBounds (viewportArea);
    viewport.setScrollBarThickness (scrollBarThickness);

    if (gridPage != nullptr)
    {
        gridPage->setSize (gridPageArea.getWidth(), gridPageArea.getHeight());
        const auto range = gridPage->getWidth() - viewport.getViewWidth();
        // Example: at 1500 of a 3000 range the share is 0.5. If the new range is 2400, the view
        // moves to 1200.
        viewport.setViewPosition (juce::jmax (0, juce::roundToInt (scrolled * range)), 0);
    }

    for (int i = 0; i < numRowLabels; ++i)
        rowLabels[i].setBounds (rowLabelAreas[i]);

    ctrlPanel.setBounds (ctrlArea);
    snapSelector.setBounds (snapArea);
    rotatePair.setBounds (rotateArea);
}

// The editor window: size from the stored scale, resizing rules, the size
// timer, the bottom strip, drag and drop and closing.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    struct ScaleCase { float scale; int width, height; };

    // Closes the current editor, writes the scale and resizer choice into the processor, and opens
    // a new editor so it starts from them. It returns the new editor, because the old pointer is
    // gone after the close.
    Qoktr2FreeAudioProcessorEditor* reopenAtScale (EditorHarness& h, float scale, bool cornerResizer = true)
    {
        h.close();
        h.processor->windowScale = scale;
        h.processor->useCornerResizer = cornerResizer;
        h.open();
        return h.editor;
    }
}

TEST (EditorWindow, OpensAtBaseSizeTimesStoredScale)
{
    // Each size is 969 × 738 times the scale with the fraction dropped. For example, 0.5 gives
    // 484.5 × 369, which is expected as 484, and 1.5 gives 1453.5 × 1107, which is expected as
    // 1453.
    const ScaleCase cases[] = { { 0.5f, 484, 369 }, { 1.0f, 969, 738 }, { 1.5f, 1453, 1107 }, { 2.0f, 1938, 1476 } };
    EditorHarness h;

    for (const auto& c : cases)
    {
        for (bool corner : { true, false })
        {
            auto* editor = reopenAtScale (h, c.scale, corner);
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), c.width) << "scale " << c.scale << " corner " << corner;
            EXPECT_EQ (editor->getHeight(), c.height) << "scale " << c.scale << " corner " << corner;
        }
    }
}

TEST (EditorWindow, StoredScaleOfADraggedWidthReopensAtThatWidth)
{
    // The widths where width / 969 in single precision times 969 falls just
    // short of the width: a plain truncation reopens them one pixel narrower.
    std::vector<int> widths;
    // The scan covers the corner resizer's width range, 387 to 7752, and stops once it has six
    // widths.
    for (int w = 387; w <= 7752 && widths.size() < 6; ++w)
        if ((int) (969.0f * ((float) w / 969.0f)) != w)
            widths.push_back (w);
    // The scan must find at least one such width. 1200 is then added alongside them.
    ASSERT_FALSE (widths.empty());
    widths.push_back (1200);

    EditorHarness h;
    for (auto w : widths)
    {
        // The height follows the fixed ratio 969 / 738 ≈ 1.3130082. The timer is then fired by
        // hand instead of after its interval.
        h.editor->setSize (w, (int) std::lround (w / 1.3130082));
        h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::storeSizeTimer);
        const auto stored = h.processor->windowScale;
        // The stored scale must equal width / 969 in single precision. Reopening at that scale
        // must then give back the dragged width exactly.
        EXPECT_FLOAT_EQ (stored, (float) w / 969.0f);

        auto* editor = reopenAtScale (h, stored);
        EXPECT_EQ (editor->getWidth(), w) << "stored scale " << stored;
    }
}

TEST (EditorWindow, ResizeItemsSetSizeAndStoreTheirScale)
{
    struct Case { const char* text; int width, height; float scale; };
    const Case cases[] = {
        { "50%", 484, 369, 0.5f },    { "60%", 581, 442, 0.6f },    { "70%", 678, 516, 0.7f },
        { "80%", 775, 590, 0.8f },    { "90%", 872, 664, 0.9f },    { "100%", 969, 738, 1.0f },
        { "110%", 1065, 811, 1.1f },  { "120%", 1162, 885, 1.2f },  { "130%", 1259, 959, 1.3f },
        { "140%", 1356, 1033, 1.4f }, { "150%", 1453, 1107, 1.5f }, { "160%", 1550, 1180, 1.6f },
        { "170%", 1647, 1254, 1.7f }, { "180%", 1744, 1328, 1.8f }, { "190%", 1841, 1402, 1.9f },
        { "200%", 1938, 1476, 2.0f },
    };
    EditorHarness h;

    for (const auto& c : cases)
    {
        // Finds the menu id from the item's display text. The id stays 0 when no item matches, and
        // the assertion below then fails.
        int id = 0;
        for (int i = 0; i < QoMainMenuHandler::numResizeItems; ++i)
            if (QoMainMenuHandler::getResizeItemText (i) == c.text)
                id = QoMainMenuHandler::cmdResizeFirst + i;
        ASSERT_NE (id, 0) << c.text;

        h.editor->menuItemSelected (id);
        EXPECT_EQ (h.editor->getWidth(), c.width) << c.text;
        EXPECT_EQ (h.editor->getHeight(), c.height) << c.text;
        EXPECT_NEAR (h.processor->windowScale, c.scale, 1.0e-6f) << c.text;
    }

    // With the corner resizer on, the size timer then stores width / 969.
    h.editor->menuItemSelected (QoMainMenuHandler::cmdResizeFirst + 6); // "110%"
    h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::storeSizeTimer);
    // After the timer the scale is no longer 1.1 but 1065 / 969, because 969 × 1.1 = 1065.9 was
    // cut to 1065.
    EXPECT_FLOAT_EQ (h.processor->windowScale, 1065.0f / 969.0f);
}

TEST (EditorWindow, ResetWindowSizeSetsTwelveHundredWithoutStoringAScale)
{
    EditorHarness h;
    h.editor->menuItemSelected (QoMainMenuHandler::cmdResetWindowSize);
    // Reset sets the width to 1200 but keeps the height at 738, which breaks the 969 / 738 ratio.
    // The stored scale stays at 1.0 until the timer fires.
    EXPECT_EQ (h.editor->getBounds().getWidth(), 1200);
    EXPECT_EQ (h.editor->getBounds().getHeight(), 738);
    EXPECT_FLOAT_EQ (h.processor->windowScale, 1.0f);

    h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::storeSizeTimer);
    EXPECT_FLOAT_EQ (h.processor->windowScale, 1200.0f / 969.0f);
}

TEST (EditorWindow, CornerResizerKeepsLimitsAndRatio)
{
    EditorHarness h;
    auto* editor = h.editor;
    ASSERT_TRUE (editor->isResizable());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are 0.4 and 8 times the base size, truncated. So 969 × 0.4 = 387.6 gives 387, 738
    // × 0.4 = 295.2 gives 295, 8 × 969 = 7752 and 8 × 738 = 5904.
    EXPECT_EQ (constrainer->getMinimumWidth(), 387);
    EXPECT_EQ (constrainer->getMinimumHeight(), 295);
    EXPECT_EQ (constrainer->getMaximumWidth(), 7752);
    EXPECT_EQ (constrainer->getMaximumHeight(), 5904);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1.3130082, 1.0e-6);

    // Dragging the corner far in and far out stays within the limits and the ratio.
    for (auto target : { Rect (0, 0, 50, 20), Rect (0, 0, 20000, 20000), Rect (0, 0, 1500, 700) })
    {
        auto bounds = target;
        // Only the bottom and right edges are marked as stretching, as in a corner drag. The
        // 30000-pixel limit area leaves only the constrainer's own limits in force.
        constrainer->checkBounds (bounds, editor->getBounds(), { 0, 0, 30000, 30000 },
                                  false, false, true, true);
        EXPECT_GE (bounds.getWidth(), 387);
        EXPECT_GE (bounds.getHeight(), 295);
        EXPECT_LE (bounds.getWidth(), 7752);
        EXPECT_LE (bounds.getHeight(), 5904);
        // The ratio is checked to within 0.01 because both sides are whole pixels.
        EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 1.3130082, 0.01);
    }

    bool hasCorner = false;
    for (auto* child : editor->getChildren())
        hasCorner = hasCorner || dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr;
    EXPECT_TRUE (hasCorner);

    // With the corner resizer off, the reopened editor neither resizes nor holds a corner
    // component among its children.
    auto* fixed = reopenAtScale (h, 1.0f, false);
    EXPECT_FALSE (fixed->isResizable());
    for (auto* child : fixed->getChildren())
        EXPECT_EQ (dynamic_cast<juce::ResizableCornerComponent*> (child), nullptr);
}

TEST (EditorWindow, SizeTimerStoresOnlyWithTheCornerResizerOn)
{
    for (bool corner : { true, false })
    {
        EditorHarness h;
        auto* editor = reopenAtScale (h, 1.0f, corner);
        const auto widthBefore = h.processor->windowWidth;
        const auto heightBefore = h.processor->windowHeight;

        // Any setSize starts the store-size timer at 300 ms, whichever resizer setting is chosen.
        // The size 1300 × 990 does not have to match the ratio.
        editor->setSize (1300, 990);
        EXPECT_TRUE (editor->isTimerRunning (Qoktr2FreeAudioProcessorEditor::storeSizeTimer));
        EXPECT_EQ (editor->getTimerInterval (Qoktr2FreeAudioProcessorEditor::storeSizeTimer), 300);

        // Firing the timer stops it. The size and width / 969 reach the processor only when the
        // corner resizer is on; otherwise the earlier size and the scale 1.0 remain.
        editor->timerCallback (Qoktr2FreeAudioProcessorEditor::storeSizeTimer);
        EXPECT_FALSE (editor->isTimerRunning (Qoktr2FreeAudioProcessorEditor::storeSizeTimer));

        if (corner)
        {
            EXPECT_EQ (h.processor->windowWidth, 1300);
            EXPECT_EQ (h.processor->windowHeight, 990);
            EXPECT_FLOAT_EQ (h.processor->windowScale, 1300.0f / 969.0f);
        }
        else
        {
            EXPECT_EQ (h.processor->windowWidth, widthBefore);
            EXPECT_EQ (h.processor->windowHeight, heightBefore);
            EXPECT_FLOAT_EQ (h.processor->windowScale, 1.0f);
        }
    }
}

TEST (EditorWindow, BottomStripRectanglesAt100And200Percent)
{
    struct Case { float scale; Rect main, info, tooltip; };
    // At 100% the main area takes the top 969 × 714, leaving a 24-pixel strip below it. At 200% it
    // takes 1938 × 1428, leaving 48. The label and tooltip rectangles are not exact doubles of
    // each other, for example 9 versus 19.
    const Case cases[] = {
        { 1.0f, { 0, 0, 969, 714 }, { 9, 718, 16, 16 }, { 33, 718, 678, 16 } },
        { 2.0f, { 0, 0, 1938, 1428 }, { 19, 1437, 30, 30 }, { 64, 1437, 1356, 30 } },
    };
    EditorHarness h;

    for (const auto& c : cases)
    {
        auto* editor = reopenAtScale (h, c.scale);
        EXPECT_EQ (editor->mainArea, c.main) << c.scale;
        EXPECT_EQ (editor->mainPanel->getBounds(), c.main) << c.scale;
        EXPECT_EQ (editor->infoLabel.getBounds(), c.info) << c.scale;
        EXPECT_EQ (editor->tooltipComponent.getBounds(), c.tooltip) << c.scale;
        EXPECT_EQ (editor->bottomStrip, Rect (0, c.main.getBottom(), c.main.getWidth(),
                                              editor->getHeight() - c.main.getHeight()));
        // The header texts have no area, so no window-sized image is built.
        EXPECT_FALSE (editor->headerImage.isValid());
    }
}

TEST (EditorWindow, DropLoadsOnlyAFirstFileWithTheExactZipExtension)
{
    struct Case { juce::StringArray files; bool loads; };
    // Only the first file counts. Its extension must be lower-case .zip exactly, a relative path
    // is refused, and an empty list loads nothing.
    const Case cases[] = {
        { { "/tmp/a.zip" }, true },
        { { "/tmp/a.zip", "/tmp/b.txt" }, true },
        { { "/tmp/a.ZIP" }, false },
        { { "/tmp/a.Zip" }, false },
        { { "/tmp/a.txt", "/tmp/b.zip" }, false },
        { { "/tmp/a.zip.bak" }, false },
        { { "relative.zip" }, false },
        { {}, false },
    };

    for (const auto& c : cases)
    {
        EditorHarness h;
        // A drag is accepted for every list, including an empty one. The choice of whether to load
        // is made only when the files are dropped.
        EXPECT_TRUE (h.editor->isInterestedInFileDrag (c.files));
        // Stopping the timer first means that a running timer afterwards can only have been
        // started by this drop.
        h.editor->stopTimer (Qoktr2FreeAudioProcessorEditor::presetLoadedTimer);
        h.editor->filesDropped (c.files, 10, 10);
        // Loading a preset file always ends by starting timer 1.
        EXPECT_EQ (h.editor->isTimerRunning (Qoktr2FreeAudioProcessorEditor::presetLoadedTimer), c.loads)
            << c.files.joinIntoString (",");
    }
}

TEST (EditorWindow, ScaleNamesArePushedOnceAtOpeningAndOnChange)
{
    EditorHarness h;
    // The names land in the pitch rows of the page's blocks.
    auto& names = h.editor->mainPanel->seqPanel.blockView.unitPanels[0]->sliderRows[0]->noteNames;
    // The scale-names timer starts along with the editor, at 500 ms.
    EXPECT_TRUE (h.editor->isTimerRunning (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer));
    EXPECT_EQ (h.editor->getTimerInterval (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer), 500);

    h.processor->rootScaleHandler.getScaleNoteNames(); // clears a pending change flag
    // Even with the flag cleared, the first tick after opening pushes all 12 names.
    h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer);
    EXPECT_EQ (names.size(), 12);

    names.clear();
    // A tick with no change pushes nothing, so the emptied list stays empty.
    h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer);
    EXPECT_TRUE (names.isEmpty());

    // Setting the flag makes the next tick push the names again, and the timer keeps running.
    h.processor->rootScaleHandler.scaleChanged = true;
    h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer);
    EXPECT_EQ (names.size(), 12);
    EXPECT_TRUE (h.editor->isTimerRunning (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer));
}

TEST (EditorWindow, ClosingWritesTheSettingsAndKeepsTheProcessor)
{
    EditorHarness h;
    auto settingsFile = PluginSettingState::getSettingsFileOptions().getDefaultFile();
    // Deleting the file first means that its presence after the close, with 1.25 in its text,
    // shows that closing wrote it.
    settingsFile.deleteFile();
    h.processor->windowScale = 1.25f;

    h.close();
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("1.25"));

    // The processor must still prepare and process a 2-channel, 64-sample block after its editor
    // is closed.
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    h.processor->prepareToPlay (44100.0, 64);
    h.processor->processBlock (audio, midi);
    SUCCEED();
}

TEST (EditorWindow, PanelsFindTheEditorAndItsProcessor)
{
    EditorHarness h;
    // Searches up the menu panel's parent chain for the editor, whose audioProcessor must be the
    // harness's processor.
    auto* found = h.editor->mainPanel->menuPanel.findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>();
    EXPECT_EQ (found, h.editor);
    EXPECT_EQ (&found->audioProcessor, h.processor.get());

    // Values set directly on the processor's fields are read back through the editor's Value
    // getters.
    h.processor->blockStepValue = 25;
    EXPECT_EQ ((int) h.editor->getBlockStepValue().getValue(), 25);
    h.processor->chainerStepValue = 7;
    EXPECT_EQ ((int) h.editor->getChainerStepValue().getValue(), 7);
}

// The editor's forwards to the processor's step-row operations and undo.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"

namespace
{
    std::vector<float> allValues (Qoktr2FreeAudioProcessor& p)
    {
        std::vector<float> values;
        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
            values.push_back (p.getParameterValue (i));
        return values;
    }

    // A pattern that differs from step to step, so a rotation shows.
    void setPattern (Qoktr2FreeAudioProcessor& p)
    {
        for (int s = 1; s <= 8; ++s)
        {
            p.setParameterByIndex (p.parameterIds.indexOf ("blk2_pitch_stp" + juce::String (s)), 0.1f * (float) s);
            p.setParameterByIndex (p.parameterIds.indexOf ("bc_stpblk" + juce::String (s)), (float) (s % 4));
        }
        p.setParameterByIndex (p.parameterIds.indexOf ("blk2_seqsize"), 7.0f);
    }
}

// Each case must make the editor-driven processor end equal to a twin processor given the same
// call directly, and must also change the twin, so an editor forward that does nothing cannot
// pass.
TEST (EditorCoreOperations, RotationsAndClearsDoWhatTheParameterBaseDoes)
{
    using Op = std::function<void (Qoktr2FreeAudioProcessorEditor&)>;
    using Direct = std::function<void (Qoktr2FreeAudioProcessor&)>;
    // Each pair holds one operation twice: first through the editor's forwarding method, second
    // straight on a processor, with the same arguments.
    const std::vector<std::pair<Op, Direct>> cases = {
        { [] (auto& e) { e.rotateBlockSteps (1, 0); }, [] (auto& p) { p.rotateBlockSteps (1, 0); } },
        { [] (auto& e) { e.rotateBlockSteps (1, 1); }, [] (auto& p) { p.rotateBlockSteps (1, 1); } },
        { [] (auto& e) { e.rotateChainerSteps (0); }, [] (auto& p) { p.rotateChainerSteps (0); } },
        { [] (auto& e) { e.rotateChainerSteps (1); }, [] (auto& p) { p.rotateChainerSteps (1); } },
        { [] (auto& e) { e.randomiseStepRow (1, 0, true); }, [] (auto& p) { p.randomiseStepRow (1, 0, true); } },
        { [] (auto& e) { e.randomiseChainerBlocks (true); }, [] (auto& p) { p.randomiseChainerBlocks (true); } },
    };

    // A new harness and twin are built for every case, so one case's changes never carry into the
    // next.
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EditorHarness h;
        Qoktr2FreeAudioProcessor twin;
        setPattern (*h.processor);
        setPattern (twin);
        // The baseline is taken from the twin after the pattern is set and before the operation,
        // so the later inequality shows that the operation itself changed something.
        const auto before = allValues (twin);

        cases[i].first (*h.editor);
        cases[i].second (twin);
        // Comparing whole vectors also catches an editor forward that touches parameters the
        // direct call leaves alone.
        EXPECT_EQ (allValues (*h.processor), allValues (twin)) << "case " << i;
        EXPECT_NE (allValues (twin), before) << "case " << i;
    }
}

TEST (EditorCoreOperations, RandomiseChainerBlocksTouchesTheUsedStepsOnly)
{
    EditorHarness h;
    auto& p = *h.processor;
    p.setParameterByIndex (p.parameterIds.indexOf ("bc_seqsize"), 7.0f);
    // The loop below treats bc_stpblk1 to bc_stpblk8 as eight consecutive indices starting here.
    const auto first = p.parameterIds.indexOf ("bc_stpblk1");

    // Both passes run on the same processor, so the clearing pass starts from the values the
    // random pass left behind.
    for (bool clear : { false, true })
    {
        const auto before = allValues (p);
        h.editor->randomiseChainerBlocks (clear);
        const auto after = allValues (p);

        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        {
            // Only the eight step-block slots may change: a clear sets each to 0, and a randomise
            // leaves each at 0, 1 or 2; every other parameter must equal its value from before the
            // call.
            if (i >= first && i < first + 8)
            {
                if (clear)
                    EXPECT_EQ (after[(size_t) i], 0.0f) << p.parameterIds[i];
                else
                    EXPECT_TRUE (after[(size_t) i] == 0.0f || after[(size_t) i] == 1.0f || after[(size_t) i] == 2.0f)
                        << p.parameterIds[i] << " " << after[(size_t) i];
            }
            else
            {
                EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << p.parameterIds[i];
            }
        }
    }
}

TEST (EditorCoreOperations, UndoOrRedoFollowsTheHistory)
{
    EditorHarness h;
    auto& p = *h.processor;
    // With an empty history, the undo and redo that follow have nothing to act on and must leave
    // every value as it was.
    p.undoManager.clearUndoHistory();
    const auto start = allValues (p);

    h.editor->undoOrRedo (false);
    h.editor->undoOrRedo (true);
    EXPECT_EQ (allValues (p), start);

    p.setParameterByIndex (p.parameterIds.indexOf ("bc_seqsize"), 7.0f);
    p.valueTreeState->copyState();
    const auto sized = allValues (p);
    h.editor->randomiseChainerBlocks (true);
    const auto cleared = allValues (p);
    // Asserting here stops the undo and redo checks from passing on two identical states.
    ASSERT_NE (cleared, sized);

    // One undo returns to the state before the randomise, and one redo brings the cleared state
    // back.
    h.editor->undoOrRedo (false);
    EXPECT_EQ (allValues (p), sized);
    h.editor->undoOrRedo (true);
    EXPECT_EQ (allValues (p), cleared);
}

TEST (EditorCoreOperations, PatternCopyMenusShowAtTheirSizeAndCopyTheChoice)
{
    EditorHarness h;
    auto& p = *h.processor;
    const int snapParam = p.parameterIds.indexOf ("blk3_snap");
    const int pitch1 = p.parameterIds.indexOf ("blk3_pitch_stp1");
    juce::TextButton clicked;

    // Block 3, snapshot 0 gets a pitch; copy it onto block 3, snapshot 4.
    p.setParameterByIndex (pitch1, 9.0f);
    // Block index 2 is the block whose parameters are named blk3; the menu must open with width
    // 96, item height 19, at most 8 columns, anchored to the clicked button.
    h.editor->showCopyBlockPatternMenu (2, 0, &clicked);
    ASSERT_EQ (h.platform->menus.size(), 1u);
    const auto& blockMenu = h.platform->menus.back();
    EXPECT_EQ (blockMenu.options.getMinimumWidth(), 96);
    EXPECT_EQ (blockMenu.options.getStandardItemHeight(), 19);
    EXPECT_EQ (blockMenu.options.getMaximumNumColumns(), 8);
    EXPECT_EQ (blockMenu.options.getTargetComponent(), &clicked);

    // Snapshot 4 is read by switching blk3_snap to 4; the snapshot is then set back to 0 so the
    // next copy reads from snapshot 0, where the pitch of 9 is.
    blockMenu.onResult (0);  // dismissed: nothing copied
    p.setParameterByIndex (snapParam, 4.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (pitch1), 0.0f);
    p.setParameterByIndex (snapParam, 0.0f);

    // The check below reads snapshot 4, so this item ID is the one that targets snapshot 4 of this
    // block.
    blockMenu.onResult (20 + 5);  // Block3 / Pattern 5
    p.setParameterByIndex (snapParam, 4.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (pitch1), 9.0f);

    // The chainer's menu copies snapshot 0's step blocks onto snapshot 2.
    const int chainerSnap = p.parameterIds.indexOf ("bc_seqsnap");
    const int step1 = p.parameterIds.indexOf ("bc_stpblk1");
    p.setParameterByIndex (step1, 9.0f);
    h.editor->showCopyChainerPatternMenu (0, &clicked);
    ASSERT_EQ (h.platform->menus.size(), 2u);
    // Item 3 lands on snapshot 2, as the read after switching bc_seqsnap to 2 shows.
    h.platform->menus.back().onResult (3);  // Pattern 3
    p.setParameterByIndex (chainerSnap, 2.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (step1), 9.0f);
    // Snapshot 2 now holds 5 while snapshot 0 still holds 9, so a late copy from 2 onto 0 would
    // turn snapshot 0's value into 5.
    p.setParameterByIndex (step1, 5.0f);

    // A choice that arrives after the editor closed does nothing (it would
    // copy snapshot 2's 5 onto snapshot 0's 9).
    h.editor->showCopyChainerPatternMenu (2, nullptr);
    // The callback is copied before the editor closes so it can still be called afterwards.
    auto late = h.platform->menus.back().onResult;
    h.close();
    late (1);
    p.setParameterByIndex (chainerSnap, 0.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (step1), 9.0f);
}

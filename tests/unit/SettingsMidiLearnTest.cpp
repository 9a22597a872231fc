/*
 * Tests QoMidiLearnHandler: which component IDs can be learned, the popup menu it builds for an
 * ID, and the learn and unlearn states that the menu's choices drive. An ID is looked up on the
 * component first and then on its direct parent. Assignments are a list indexed by controller
 * number, filled with empty strings as placeholders. Learning starts a five-second timer, and the
 * timer's callback, the menu's unlearn or unlearn itself ends it.
 */
#include <gtest/gtest.h>
#include "core/QoMidiLearnHandler.h"

namespace
{
// A flat copy of one popup item, so whole menus can be compared field by field.
struct MenuLine
{
    int id;
    juce::String text;
    bool enabled;
    bool separator;
};

// Walks the menu's items in order, separators included, and copies each one.
std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next())
    {
        auto& item = it.getItem();
        lines.push_back ({ item.itemID, item.text, item.isEnabled, item.isSeparator });
    }
    return lines;
}
} // namespace

TEST (SettingsMidiLearn, MenuOpensOnlyForLearnableIdsOfTheComponentOrItsParent)
{
    QoMidiLearnHandler handler;
    struct Case { const char* own; const char* parent; const char* found; };
    // The component's own ID wins whenever it is learnable; otherwise the parent's ID is tried.
    // IDs that match a learnable pattern but are not in the set, such as step 17 or matrix slot 9,
    // give an empty result, as do this plugin's own block IDs.
    const Case cases[] {
        { "seqrow1_stp_ptch3", "", "seqrow1_stp_ptch3" },
        { "something", "seqrow1_stp_ptch3", "seqrow1_stp_ptch3" },
        { "", "seqrow3_stp_onoff16", "seqrow3_stp_onoff16" },
        { "seqrow2_seqstrt", "seqrow1_stp_ptch3", "seqrow2_seqstrt" },
        { "blk1_pitch_stp3", "", "" },
        { "blk1_pitch_stp3", "transp_tp", "" },
        { "seqrow1_stp_ptch17", "", "" },
        { "seq1set_transp_prepost", "", "seq1set_transp_prepost" },
        { "cscale_b12", "", "cscale_b12" },
        { "mod1_slfo_m2_r16", "", "mod1_slfo_m2_r16" },
        { "mod1_dlfo_stp32", "", "mod1_dlfo_stp32" },
        { "mod1_sah_dstsmth", "", "mod1_sah_dstsmth" },
        { "mod2_engine", "", "" },
        { "modmtrx_u8_dstdep", "", "modmtrx_u8_dstdep" },
        { "modmtrx_u9_src", "", "" },
        { "", "", "" },
    };
    for (auto& c : cases)
    {
        juce::Component parent, child;
        parent.setComponentID (c.parent);
        child.setComponentID (c.own);
        parent.addChildComponent (child);
        EXPECT_EQ (handler.findLearnableId (&child), juce::String (c.found)) << c.own << " in " << c.parent;
    }

    // A learnable ID two levels up is not found, and a null component gives an empty result
    // instead of failing.
    juce::Component grandParent, parent, child;
    grandParent.setComponentID ("seqrow1_stp_ptch3");
    grandParent.addChildComponent (parent);
    parent.addChildComponent (child);
    EXPECT_TRUE (handler.findLearnableId (&child).isEmpty()) << "only the direct parent is tried";
    EXPECT_TRUE (handler.findLearnableId (nullptr).isEmpty());
}

TEST (SettingsMidiLearn, NoIdOfThisPluginsParametersIsLearnable)
{
    QoMidiLearnHandler handler;
    for (auto id : { "blk1_seqdir", "blk3_lock_stp8", "bc_stpblk1", "bc_seqsnap", "scaler_c_b1", "global_oct",
                     "mtrig_onoff", "transp_miditp" })
        EXPECT_FALSE (handler.learnableIds.contains (id)) << id;
}

TEST (SettingsMidiLearn, MenuShowsLearnUnlearnAndTheAssignedController)
{
    QoMidiLearnHandler handler;
    const auto unassigned = linesOf (handler.buildMidiLearnMenu ("seqrow1_stp_vel5"));
    // The menu has four lines: learn (1), unlearn (2), a separator with no ID to check, and a
    // disabled line (3) naming the assigned controller.
    ASSERT_EQ (unassigned.size(), 4u);
    EXPECT_EQ (unassigned[0].id, 1);
    EXPECT_EQ (unassigned[0].text, juce::String ("Midi Learn"));
    EXPECT_TRUE (unassigned[0].enabled);
    EXPECT_EQ (unassigned[1].id, 2);
    EXPECT_EQ (unassigned[1].text, juce::String ("Midi UnLearn"));
    EXPECT_TRUE (unassigned[1].enabled);
    EXPECT_TRUE (unassigned[2].separator);
    EXPECT_EQ (unassigned[3].id, 3);
    EXPECT_EQ (unassigned[3].text, juce::String ("Assigned CC: ---"));
    EXPECT_FALSE (unassigned[3].enabled);

    // 128 empty slots make the list index equal the CC number, so setting slot 7 assigns CC 7.
    // Looking up an empty ID returns -1 even though every empty slot holds "".
    for (int cc = 0; cc < 128; ++cc)
        handler.assignments.add ({});
    handler.assignments.set (7, "seqrow1_stp_vel5");
    EXPECT_EQ (handler.getAssignedCc ("seqrow1_stp_vel5"), 7);
    EXPECT_EQ (linesOf (handler.buildMidiLearnMenu ("seqrow1_stp_vel5"))[3].text, juce::String ("Assigned CC: 7"));
    EXPECT_EQ (handler.getAssignedCc ("seqrow1_stp_vel6"), -1);
    EXPECT_EQ (handler.getAssignedCc (""), -1) << "empty slots are no assignment";
}

TEST (SettingsMidiLearn, LearnModeStartsFromTheMenuAndEndsByItselfAfterFiveSeconds)
{
    QoMidiLearnHandler handler;
    // ID 3 is the disabled info line and 0 is a dismissed menu; neither starts learning or the
    // timer.
    handler.midiLearnMenuItemChosen (3, "seqrow1_stp_gate2");
    handler.midiLearnMenuItemChosen (0, "seqrow1_stp_gate2");
    EXPECT_FALSE (handler.learning) << "the disabled line and closing the menu do nothing";
    EXPECT_FALSE (handler.isTimerRunning());

    handler.midiLearnMenuItemChosen (1, "seqrow1_stp_gate2");
    EXPECT_TRUE (handler.learning);
    EXPECT_EQ (handler.learnTargetId, juce::String ("seqrow1_stp_gate2"));
    EXPECT_TRUE (handler.isTimerRunning());
    // The timeout is 5000 ms. Calling timerCallback directly stands in for it running out:
    // learning ends and the timer stops.
    EXPECT_EQ (handler.getTimerInterval(), 5000);

    handler.timerCallback();
    EXPECT_FALSE (handler.learning);
    EXPECT_FALSE (handler.isTimerRunning());
}

TEST (SettingsMidiLearn, UnlearnClearsOnlyAnAssignedIdAndEndsLearning)
{
    QoMidiLearnHandler handler;
    for (int cc = 0; cc < 128; ++cc)
        handler.assignments.add ({});
    handler.assignments.set (5, "scale_mode");
    const auto before = handler.assignments;

    handler.midiLearnMenuItemChosen (1, "nscale_root");
    // Choosing unlearn from the menu for an ID with no assignment leaves learning on.
    handler.midiLearnMenuItemChosen (2, "nscale_root");
    EXPECT_TRUE (handler.learning) << "the menu's unlearn of an unassigned id does nothing";

    // Calling unlearn directly ends learning and stops the timer even when nothing was assigned,
    // and it leaves the assignments as they were.
    handler.unlearn ("nscale_root");
    EXPECT_EQ (handler.assignments, before);
    EXPECT_FALSE (handler.learning);
    EXPECT_FALSE (handler.isTimerRunning());

    handler.midiLearnMenuItemChosen (1, "scale_mode");
    // Unlearning an assigned ID empties its slot in place, so the list keeps its 128 entries and
    // index-to-CC lookups stay valid.
    handler.midiLearnMenuItemChosen (2, "scale_mode");
    EXPECT_EQ (handler.getAssignedCc ("scale_mode"), -1);
    EXPECT_EQ (handler.assignments.size(), 128) << "the slot is emptied, not removed";
    EXPECT_FALSE (handler.learning);
    EXPECT_FALSE (handler.isTimerRunning());
}

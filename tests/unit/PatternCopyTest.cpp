#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "core/PatternCopyMenus.h"

namespace
{
    struct Item { juce::String text; int id; bool enabled; bool ticked; };

    std::vector<Item> items (const juce::PopupMenu& menu)
    {
        std::vector<Item> result;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& i = it.getItem();
            result.push_back ({ i.text, i.itemID, i.isEnabled, i.isTicked });
        }
        return result;
    }

    const juce::PopupMenu* onlySubMenu (const juce::PopupMenu& menu, juce::String& title)
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        if (! it.next())
            return nullptr;
        title = it.getItem().text;
        const auto* sub = it.getItem().subMenu.get();
        return it.next() ? nullptr : sub;
    }

    std::vector<float> allValues (Qoktr2FreeAudioProcessor& p)
    {
        std::vector<float> v;
        for (int i = 0; i < 320; ++i)
            v.push_back (p.getParameterValue (i));
        return v;
    }

    std::vector<int> changedIndexes (const std::vector<float>& a, const std::vector<float>& b)
    {
        std::vector<int> changed;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                changed.push_back ((int) i);
        return changed;
    }

    void fillBlockSnapshot (BlockSnapshot& s, int seed)
    {
        s.direction = seed % 4;
        s.size = (seed + 2) % 8;
        s.clockMultiplier = (seed + 1) % 4;
        for (size_t i = 0; i < 8; ++i)
        {
            s.pitch[i] = (seed + (int) i) % 12;
            s.onOff[i] = ((seed + (int) i) % 2) == 0;
            s.tie[i] = ((seed + (int) i) % 3) == 0;
            s.octave[i] = (seed + (int) i) % 5;
            s.velocity[i] = 0.01f * (float) (seed + (int) i);
            s.gate[i] = 0.02f * (float) (seed + (int) i);
            s.probability[i] = 0.03f * (float) (seed + (int) i);
            s.shift[i] = 0.04f * (float) (seed + (int) i);
        }
    }

    void expectSameSnapshot (const BlockSnapshot& a, const BlockSnapshot& b)
    {
        EXPECT_EQ (a.direction.load(), b.direction.load());
        EXPECT_EQ (a.size.load(), b.size.load());
        EXPECT_EQ (a.clockMultiplier.load(), b.clockMultiplier.load());
        for (size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ (a.pitch[i].load(), b.pitch[i].load());
            EXPECT_EQ (a.onOff[i].load(), b.onOff[i].load());
            EXPECT_EQ (a.tie[i].load(), b.tie[i].load());
            EXPECT_EQ (a.octave[i].load(), b.octave[i].load());
            EXPECT_EQ (a.velocity[i].load(), b.velocity[i].load());
            EXPECT_EQ (a.gate[i].load(), b.gate[i].load());
            EXPECT_EQ (a.probability[i].load(), b.probability[i].load());
            EXPECT_EQ (a.shift[i].load(), b.shift[i].load());
        }
    }
}

TEST (PatternCopyMenus, ChainerMenuLeavesOutTheSource)
{
    for (int source = 0; source < 8; ++source)
    {
        juce::String title;
        const auto menu = PatternCopyMenus::buildCopyChainerPatternMenu (source);
        const auto* sub = onlySubMenu (menu, title);
        ASSERT_NE (sub, nullptr);
        EXPECT_EQ (title, "Copy pattern " + juce::String (source + 1) + " & paste it to");

        const auto list = items (*sub);
        ASSERT_EQ (list.size(), 7u);
        size_t n = 0;
        for (int k = 1; k <= 8; ++k)
        {
            if (k == source + 1)
                continue;
            EXPECT_EQ (list[n].text, "Pattern " + juce::String (k));
            EXPECT_EQ (list[n].id, k);
            EXPECT_TRUE (list[n].enabled);
            EXPECT_FALSE (list[n].ticked);
            ++n;
        }
    }
}

TEST (PatternCopyMenus, BlockMenuOffersEveryPatternOfEveryBlock)
{
    juce::String title;
    const auto menu = PatternCopyMenus::buildCopyBlockPatternMenu (2);
    const auto* sub = onlySubMenu (menu, title);
    ASSERT_NE (sub, nullptr);
    EXPECT_EQ (title, juce::String ("Copy pattern 3 & paste it to"));

    int b = 0;
    for (juce::PopupMenu::MenuItemIterator it (*sub); it.next(); ++b)
    {
        EXPECT_EQ (it.getItem().text, "Block" + juce::String (b + 1));
        ASSERT_NE (it.getItem().subMenu, nullptr);
        const auto list = items (*it.getItem().subMenu);
        ASSERT_EQ (list.size(), 8u);
        for (int p = 0; p < 8; ++p)
        {
            EXPECT_EQ (list[(size_t) p].text, "Pattern " + juce::String (p + 1));
            EXPECT_EQ (list[(size_t) p].id, 10 * b + p + 1);
            EXPECT_TRUE (list[(size_t) p].enabled);
        }
    }
    EXPECT_EQ (b, 8);
}

TEST (PatternCopyMenus, OptionsFollowTheEditorWidth)
{
    juce::Component button;
    const auto options = PatternCopyMenus::menuOptions (969, &button);
    EXPECT_EQ (options.getMinimumWidth(), 96);
    EXPECT_EQ (options.getStandardItemHeight(), 19);
    EXPECT_EQ (options.getMaximumNumColumns(), 8);
    EXPECT_EQ (options.getTargetComponent(), &button);
}

TEST (PatternCopy, ChainerCopyIntoAnotherSnapshotChangesNoParameter)
{
    Qoktr2FreeAudioProcessor p;
    p.setParameterByIndex (253, 9.0f);
    p.setParameterByIndex (317, 30.0f);
    p.chainerData.snapshots[0].stepSnapshot[4] = 6;
    p.timerCallback (2);
    const auto before = allValues (p);

    PatternCopyMenus::applyChainerChoice (p, 0, 5);  // "Pattern 5"
    const auto& s4 = p.chainerData.snapshots[4];
    EXPECT_EQ (s4.stepBlock[1].load(), 9);
    EXPECT_EQ (s4.size.load(), 30);
    EXPECT_EQ (s4.stepSnapshot[4].load(), 6);
    EXPECT_TRUE (changedIndexes (before, allValues (p)).empty());
    EXPECT_FALSE (p.isTimerRunning (2));

    PatternCopyMenus::applyChainerChoice (p, 0, 0);  // closed without a choice
    PatternCopyMenus::applyChainerChoice (p, 0, -1);
    EXPECT_EQ (p.chainerData.snapshots[1].stepBlock[1].load(), 1);
}

TEST (PatternCopy, ChainerCopyIntoTheCurrentSnapshotUpdatesItsParametersAsOneUndoStep)
{
    Qoktr2FreeAudioProcessor p;
    auto& s6 = p.chainerData.snapshots[6];
    for (size_t i = 0; i < 64; ++i)
        s6.stepBlock[i] = 9;
    s6.direction = 3;
    s6.size = 12;
    s6.speed = 2;
    p.setParameterByIndex (319, 2.0f);
    const auto before = allValues (p);

    p.copyChainerPattern (6, 2);
    const auto after = allValues (p);
    for (int i : changedIndexes (before, after))
        EXPECT_TRUE (i >= 252 && i <= 318) << i;
    for (int i = 252; i < 316; ++i)
        EXPECT_FLOAT_EQ (after[(size_t) i], 9.0f);
    EXPECT_FLOAT_EQ (after[316], 3.0f);
    EXPECT_FLOAT_EQ (after[317], 12.0f);
    EXPECT_FLOAT_EQ (after[318], 2.0f);
    EXPECT_EQ (p.chainerData.snapshots[2].stepBlock[0].load(), 9);
    EXPECT_TRUE (p.isTimerRunning (2));

    p.undo();
    EXPECT_EQ (allValues (p), before);
    EXPECT_EQ (p.chainerData.snapshots[2].stepBlock[0].load(), 0);
    EXPECT_EQ (p.chainerData.snapshots[2].size.load(), 7);
    EXPECT_EQ (p.chainerData.snapshots[6].stepBlock[0].load(), 9);
}

TEST (PatternCopy, BlockCopyIntoTheCurrentSnapshotOfBlockThree)
{
    Qoktr2FreeAudioProcessor p;
    fillBlockSnapshot (p.blockData[0].snapshots[4], 5);
    p.setParameterByIndex (155, 1.0f);   // block 3 on snapshot 2 (index 1)
    p.setParameterByIndex (220, 1.0f);   // a lock of block 3
    const auto before = allValues (p);

    PatternCopyMenus::applyBlockChoice (p, 0, 4, 22);  // "Block3" > "Pattern 2"
    expectSameSnapshot (p.blockData[2].snapshots[1], p.blockData[0].snapshots[4]);

    const auto after = allValues (p);
    const auto changed = changedIndexes (before, after);
    EXPECT_FALSE (changed.empty());
    for (int i : changed)
        EXPECT_TRUE (i >= 152 && i < 220 && i != 155) << i;
    EXPECT_FLOAT_EQ (after[152], 1.0f);   // direction 5 % 4
    EXPECT_FLOAT_EQ (after[154], 7.0f);   // size (5 + 2) % 8
    EXPECT_FLOAT_EQ (after[156], 5.0f);   // pitch of step 1
    EXPECT_FLOAT_EQ (after[220], 1.0f);   // lock kept

    p.undo();
    EXPECT_EQ (allValues (p), before);
    EXPECT_EQ (p.blockData[2].snapshots[1].pitch[0].load(), 0);
}

TEST (PatternCopy, BlockCopiesThatChangeNoParameter)
{
    struct Case { int sourceBlock, sourceSnapshot, result, destBlock, destSnapshot; };
    const Case cases[] = {
        { 0, 2, 17, 1, 6 },   // "Block2" > "Pattern 7": another snapshot of block 2
        { 1, 0, 43, 4, 2 },   // block 5
        { 2, 7, 78, 7, 7 },   // block 8
        { 0, 3, 8, 0, 7 },    // block 1, another snapshot
    };

    for (const auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        fillBlockSnapshot (p.blockData[(size_t) c.sourceBlock].snapshots[(size_t) c.sourceSnapshot], 3);
        const auto before = allValues (p);

        PatternCopyMenus::applyBlockChoice (p, c.sourceBlock, c.sourceSnapshot, c.result);
        expectSameSnapshot (p.blockData[(size_t) c.destBlock].snapshots[(size_t) c.destSnapshot],
                            p.blockData[(size_t) c.sourceBlock].snapshots[(size_t) c.sourceSnapshot]);
        EXPECT_TRUE (changedIndexes (before, allValues (p)).empty()) << c.result;
        EXPECT_FALSE (p.isTimerRunning (2)) << c.result;
    }
}

TEST (PatternCopy, CopyOntoItselfKeepsTheDataAndOutOfRangeChoicesAreIgnored)
{
    Qoktr2FreeAudioProcessor p;
    p.setParameterByIndex (4, 6.0f);
    p.copyBlockPattern (0, 0, 0, 0);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[0].load(), 6);
    EXPECT_FLOAT_EQ (p.getParameterValue (4), 6.0f);

    p.copyBlockPattern (0, 0, 8, 0);
    p.copyBlockPattern (0, 8, 1, 0);
    p.copyBlockPattern (-1, 0, 1, 0);
    p.copyChainerPattern (0, 8);
    p.copyChainerPattern (9, 0);
    EXPECT_EQ (p.blockData[1].snapshots[0].pitch[0].load(), 0);
}

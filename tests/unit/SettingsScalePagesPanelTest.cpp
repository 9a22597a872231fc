// The two scale pages: the custom page's twelve note toggles and the normal
// page's menus, root-shift toggle and scale keyboard.
#include <gtest/gtest.h>
#include <set>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "panels/settings/QoScale_CustomScalePanel.h"
#include "panels/settings/QoScale_NormalScalePanel.h"

namespace
{
    // Collects the notes 0 to 127 that are on in any channel; the mask 0xffff sets one bit for
    // each of the 16 channels.
    std::set<int> litKeys (juce::MidiKeyboardState& state)
    {
        std::set<int> keys;
        for (int n = 0; n < 128; ++n)
            if (state.isNoteOnForChannels (0xffff, n))
                keys.insert (n);
        return keys;
    }

    juce::StringArray names (std::initializer_list<const char*> list)
    {
        juce::StringArray a;
        for (auto* s : list)
            a.add (s);
        return a;
    }
}

TEST (SettingsScalePagesPanel, CustomPageLayoutAt280By100)
{
    QoScale_CustomScalePanel page;
    page.setBounds (0, 0, 280, 100);

    // Keys 40 wide, inset by 4; white row from y 50, black row at the top.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (page.whiteKeys[i].getBounds(), juce::Rectangle<int> (4 + 40 * i, 54, 32, 41)) << "white " << i;
    // Each black key sits 20 pixels right of the white key before it: 24 and 64 follow the whites
    // at 4 and 44, none follows the one at 84, and 144, 184 and 224 follow 124, 164 and 204.
    const int blackX[5] = { 24, 64, 144, 184, 224 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (page.blackKeys[i].getBounds(), juce::Rectangle<int> (blackX[i], 4, 32, 41)) << "black " << i;

    // At 2 x 1 the insets leave no room, yet no key may end up with a negative size.
    page.setSize (2, 1);
    for (auto* child : page.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
}

TEST (SettingsScalePagesPanel, CustomTogglesBindInChromaticOrder)
{
    EditorHarness h;
    auto& p = *h.processor;
    QoScale_CustomScalePanel page;
    page.attach (*p.getValueTreeState());

    // Pitch class -> (white?, index in its row) and tooltip name.
    const struct { bool white; int index; const char* name; } keys[12] = {
        { true, 0, "'c'" }, { false, 0, "'c#'" }, { true, 1, "'d'" }, { false, 1, "'d#'" },
        { true, 2, "'e'" }, { true, 3, "'f'" }, { false, 2, "'f#'" }, { true, 4, "'g'" },
        { false, 3, "'g#'" }, { true, 5, "'a'" }, { false, 4, "'a#'" }, { true, 6, "'b'" } };

    // For each pitch class the test finds the key in its row, checks the id and tooltip, turns it
    // off with a click, and then drives it both ways through the parameter; the keys after it must
    // still be at 1, since a click writes only its own parameter.
    for (int pc = 0; pc < 12; ++pc)
    {
        auto& button = keys[pc].white ? page.whiteKeys[keys[pc].index] : page.blackKeys[keys[pc].index];
        // Ids number the pitch classes from 1, so c is scaler_c_b1 and b is scaler_c_b12.
        const auto id = "scaler_c_b" + juce::String (pc + 1);
        const int index = p.parameterIds.indexOf (id);

        EXPECT_EQ (button.getComponentID(), id);
        EXPECT_EQ (button.getTooltip(), "custom scale : note " + juce::String (keys[pc].name) + " on/off");
        EXPECT_EQ (button.getButtonText(), juce::String());
        EXPECT_TRUE (button.getToggleState()) << id << " is on by default";

        button.triggerClick();
        MessagePump::drain();
        EXPECT_EQ (p.getParameterValue (index), 0.0f) << id;
        for (int other = pc + 1; other < 12; ++other)
            EXPECT_EQ (p.getParameterValue (p.parameterIds.indexOf ("scaler_c_b" + juce::String (other + 1))), 1.0f);

        p.setParameterByIndex (index, 1.0f);
        MessagePump::drain();
        EXPECT_TRUE (button.getToggleState()) << id << " follows the parameter";
        // Each key is left off when its turn ends, which is why only the later keys are checked
        // for 1.
        p.setParameterByIndex (index, 0.0f);
        MessagePump::drain();
        EXPECT_FALSE (button.getToggleState());
    }
}

TEST (SettingsScalePagesPanel, NormalPageTextsIdsAndLayout)
{
    EditorHarness h;
    auto& p = *h.processor;
    QoScale_NormalScalePanel page;
    page.attach (*p.getValueTreeState());

    EXPECT_EQ (page.rootMenu.getComponentID(), "scaler_n_root");
    EXPECT_EQ (page.scaleMenu.getComponentID(), "scaler_n_scale");
    EXPECT_EQ (page.shiftButton.getComponentID(), "scaler_n_shift");
    EXPECT_EQ (page.rootMenu.getTooltip(), "Root  :  sets the root note");
    EXPECT_EQ (page.scaleMenu.getTooltip(), "Scale  :  sets the scale mode");
    EXPECT_EQ (page.shiftButton.getTooltip(), "Root Shift On/Off  :  ");
    EXPECT_EQ (page.shiftButton.getButtonText(), "S");
    // 12 root items and 26 scale items; the cases below index into these.
    EXPECT_EQ (page.rootMenu.getNumItems(), 12);
    EXPECT_EQ (page.scaleMenu.getNumItems(), 26);

    // The parameter value is the item index: root 6 shows "F#" and scale 25, the last of the 26
    // items, shows "Octatonic h-w".
    const struct { const char* id; float value; juce::ComboBox* menu; const char* text; } cases[] = {
        { "scaler_n_root", 0.0f, &page.rootMenu, "C" },
        { "scaler_n_root", 11.0f, &page.rootMenu, "B" },
        { "scaler_n_root", 6.0f, &page.rootMenu, "F#" },
        { "scaler_n_scale", 0.0f, &page.scaleMenu, "Chromatic" },
        { "scaler_n_scale", 17.0f, &page.scaleMenu, "Blues" },
        { "scaler_n_scale", 25.0f, &page.scaleMenu, "Octatonic h-w" },
    };
    for (const auto& c : cases)
    {
        p.setParameterByIndex (p.parameterIds.indexOf (c.id), c.value);
        MessagePump::drain();
        EXPECT_EQ (c.menu->getText(), c.text) << c.id << " " << c.value;
    }

    // Item ids start at 1, so selecting id 2 writes scale index 1.
    page.scaleMenu.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (p.getParameterValue (p.parameterIds.indexOf ("scaler_n_scale")), 1.0f);
    page.shiftButton.triggerClick();
    MessagePump::drain();
    EXPECT_EQ (p.getParameterValue (p.parameterIds.indexOf ("scaler_n_shift")), 1.0f);

    page.setBounds (0, 0, 200, 80);
    // Keys 27 wide (roundToInt (26.6)): 7 white keys + 1 = 190, centred.
    EXPECT_EQ (page.keyboard.getBounds(), juce::Rectangle<int> (5, 1, 190, 48));
    // The menu row starts at y 55: the root menu is 49 wide at x 5, the shift button 17 wide 4
    // pixels later at 58, and the scale menu from 79 runs to 195, the keyboard's right edge.
    EXPECT_EQ (page.rootMenu.getBounds(), juce::Rectangle<int> (5, 55, 49, 23));
    EXPECT_EQ (page.shiftButton.getBounds(), juce::Rectangle<int> (58, 55, 17, 23));
    EXPECT_EQ (page.scaleMenu.getBounds(), juce::Rectangle<int> (79, 55, 116, 23));
}

TEST (SettingsScalePagesPanel, KeyboardLightsExactlyTheScaleNames)
{
    QoScale_NormalScalePanel page;
    // Pushes a list, forces the pending asynchronous update to run at once, and returns the keys
    // that are then lit.
    auto lit = [&] (const juce::StringArray& list)
    {
        page.setScaleNoteNames (list);
        page.handleUpdateNowIfNeeded();
        return litKeys (page.keyboardState);
    };

    EXPECT_TRUE (litKeys (page.keyboardState).empty()) << "nothing lit before the first list";

    juce::StringArray twelveC;
    for (int i = 0; i < 12; ++i)
        twelveC.add ("C");
    // Twelve "C" names light only note 0, so repeated names collapse onto one key.
    EXPECT_EQ (lit (twelveC), std::set<int> { 0 });

    const auto chromatic = names ({ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" });
    EXPECT_EQ (lit (chromatic).size(), 12u);

    // D major as the scaler maps the twelve keys.
    const auto dMajor = names ({ "C#", "C#", "D", "E", "E", "F#", "F#", "G", "A", "A", "B", "B" });
    // Lit keys are the positions of the distinct names: C# 1, D 2, E 4, F# 6, G 7, A 9, B 11.
    EXPECT_EQ (lit (dMajor), (std::set<int> { 1, 2, 4, 6, 7, 9, 11 }));

    // Lists of other than 12 names change nothing.
    for (int n : { 0, 11, 13 })
    {
        // Lists of 0, 11 and 13 names must leave the D major lighting exactly as it was.
        juce::StringArray list;
        for (int i = 0; i < n; ++i)
            list.add ("C");
        EXPECT_EQ (lit (list), (std::set<int> { 1, 2, 4, 6, 7, 9, 11 })) << n << " names";
    }
}

TEST (SettingsScalePagesPanel, KeyboardShowsTheScaleHandlersNotes)
{
    // Root and scale through the parameters, names from the processor's scale handler.
    const struct { float root; float scale; std::set<int> keys; } cases[] = {
        { 0.0f, 1.0f, { 0, 2, 4, 5, 7, 9, 11 } },    // C major
        { 9.0f, 12.0f, { 9, 0, 2, 4, 7 } },          // A minor pentatonic
        { 0.0f, 0.0f, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    };
    for (const auto& c : cases)
    {
        // Only a processor is needed here: the names come from its rootScaleHandler after the root
        // and scale parameters are set.
        Qoktr2FreeAudioProcessor p;
        p.setParameterByIndex (p.parameterIds.indexOf ("scaler_n_root"), c.root);
        p.setParameterByIndex (p.parameterIds.indexOf ("scaler_n_scale"), c.scale);

        QoScale_NormalScalePanel page;
        page.setScaleNoteNames (p.rootScaleHandler.getScaleNoteNames());
        page.handleUpdateNowIfNeeded();
        EXPECT_EQ (litKeys (page.keyboardState), c.keys) << c.root << " " << c.scale;
    }
}

TEST (SettingsScalePagesPanel, ScaleKeyboardIsADisplayOnly)
{
    QoScale_NormalScalePanel page;
    // The keyboard is display only: it takes no keyboard focus, neither it nor its children take
    // mouse clicks, and its range 0..11 covers one octave, one key per pitch class.
    EXPECT_FALSE (page.keyboard.getWantsKeyboardFocus());
    bool self = true, children = true;
    page.keyboard.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_EQ (page.keyboard.getRangeStart(), 0);
    EXPECT_EQ (page.keyboard.getRangeEnd(), 11);
}

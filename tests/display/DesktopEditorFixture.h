#pragma once

#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

// A processor at window scale 1 with its editor in a temporary desktop
// window on the X display, for tests that go through the window system.
// Without a display the test is skipped.
class DesktopEditorFixture : public ::testing::Test
{
protected:
    static bool haveDisplay();

    // Delivers messages, timers included, for the given time.
    static void pump (int milliseconds);

    // Skips the test when there is no display; otherwise creates the
    // processor and its editor, not yet on the desktop. The editor stays
    // null when the test is skipped or failed.
    void createEditor();

    // Puts the editor on the desktop in front and lets it settle for the
    // given time.
    void showEditor (int settleMilliseconds);

    // createEditor, then showEditor unless the editor stayed null.
    void openEditor (int settleMilliseconds);

    // Deletes the editor (if any) as a host would.
    void TearDown() override;

    std::unique_ptr<Qoktr2FreeAudioProcessor> processor;
    Qoktr2FreeAudioProcessorEditor* editor = nullptr;
};

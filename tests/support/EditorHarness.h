#pragma once

#include "core/Qoktr2FreeAudioProcessor.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "FakePlatformActions.h"

// A processor with its editor open and the editor's desktop actions replaced
// by a fake. The window options start from their defaults (scale 1, corner
// resizer on) whatever an earlier test left in the shared settings file.
class EditorHarness
{
public:
    EditorHarness();
    ~EditorHarness();

    // Opens the editor (closing an open one first).
    void open();
    void close();

    std::unique_ptr<Qoktr2FreeAudioProcessor> processor;
    Qoktr2FreeAudioProcessorEditor* editor = nullptr;
    FakePlatformActions* platform = nullptr;
};

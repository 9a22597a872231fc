#include "EditorHarness.h"

EditorHarness::EditorHarness()
    : processor (std::make_unique<Qoktr2FreeAudioProcessor>())
{
    processor->windowScale = 1.0f;
    processor->useCornerResizer = true;
    open();
}

EditorHarness::~EditorHarness()
{
    close();
}

void EditorHarness::open()
{
    close();
    editor = dynamic_cast<Qoktr2FreeAudioProcessorEditor*> (processor->createEditorIfNeeded());

    if (editor != nullptr)
    {
        auto fake = std::make_unique<FakePlatformActions>();
        platform = fake.get();
        editor->setPlatformActions (std::move (fake));
    }
}

void EditorHarness::close()
{
    if (editor != nullptr)
    {
        processor->editorBeingDeleted (editor);
        delete editor;
        editor = nullptr;
        platform = nullptr;
    }
}

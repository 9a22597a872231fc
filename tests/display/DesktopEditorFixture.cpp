/*
 * Implements the desktop-editor fixture. createEditor skips the test without a display; otherwise
 * it builds a processor at scale 1 and its editor. showEditor puts that editor in a temporary
 * window in front and pumps messages. TearDown gives the editor back to the processor before
 * deleting it. pump drives JUCE's message queue by hand, so tests call it after any step that
 * needs timers or window events to run.
 */
#include "DesktopEditorFixture.h"
#include <cstdlib>

namespace juce
{
    // Declares JUCE's own dispatch function so that one queued message can be delivered without a
    // running message loop.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

bool DesktopEditorFixture::haveDisplay()
{
    const char* d = std::getenv ("DISPLAY");
    return d != nullptr && *d != 0;
}

void DesktopEditorFixture::pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

void DesktopEditorFixture::createEditor()
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";

    processor = std::make_unique<Qoktr2FreeAudioProcessor>();
    processor->windowScale = 1.0f;
    editor = dynamic_cast<Qoktr2FreeAudioProcessorEditor*> (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
}

void DesktopEditorFixture::showEditor (int settleMilliseconds)
{
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    editor->toFront (true);
    pump (settleMilliseconds);
}

void DesktopEditorFixture::openEditor (int settleMilliseconds)
{
    createEditor();
    if (editor != nullptr)
        showEditor (settleMilliseconds);
}

void DesktopEditorFixture::TearDown()
{
    if (editor != nullptr)
    {
        // The processor is told first, as a host does, so it does not keep a pointer to an editor
        // that is about to be deleted.
        processor->editorBeingDeleted (editor);
        delete editor;
        editor = nullptr;
    }
}

#include "FakePlatformActions.h"

void FakePlatformActions::copyTextToClipboard (const juce::String& text)
{
    clipboard = text;
    ++clipboardWrites;
}

juce::String FakePlatformActions::getTextFromClipboard()
{
    return clipboard;
}

bool FakePlatformActions::openFolder (const juce::File& folder)
{
    openedFolders.add (folder);
    return true;
}

bool FakePlatformActions::openWebLink (const juce::URL& address)
{
    openedLinks.add (address.toString (true));
    return true;
}

void FakePlatformActions::showMessageAsync (const juce::String& title, const juce::String& message,
                                            const juce::String& buttonText, juce::Component* associatedComponent)
{
    messages.push_back ({ title, message, buttonText, associatedComponent });
}

void FakePlatformActions::showQuestionAsync (const juce::String& title, const juce::String& message,
                                             const juce::String& firstButtonText,
                                             const juce::String& secondButtonText, juce::Component*,
                                             std::function<void (bool)> onAnswer)
{
    questions.push_back ({ title, message, firstButtonText, secondButtonText, std::move (onAnswer) });
}

void FakePlatformActions::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                         std::function<void (int)> onResult)
{
    menus.push_back ({ menu, options, std::move (onResult) });
}

void FakePlatformActions::launchFileChooser (std::unique_ptr<juce::FileChooser>&, const juce::String& title,
                                             const juce::File& startLocation, const juce::String& patterns,
                                             int browserFlags, std::function<void (const juce::File&)> onChosen)
{
    choosers.push_back ({ title, startLocation, patterns, browserFlags, std::move (onChosen) });
}

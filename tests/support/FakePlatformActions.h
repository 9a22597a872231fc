#pragma once

#include "editor/QoPlatformActions.h"

// Records every desktop action the editor asks for and lets a test answer
// menus, questions and file choosers itself.
class FakePlatformActions : public QoPlatformActions
{
public:
    struct Message { juce::String title, message, button; juce::Component* associated = nullptr; };
    struct Question { juce::String title, message, first, second; std::function<void (bool)> onAnswer; };
    struct Menu { juce::PopupMenu menu; juce::PopupMenu::Options options; std::function<void (int)> onResult; };
    struct Chooser { juce::String title; juce::File start; juce::String patterns; int flags = 0;
                     std::function<void (const juce::File&)> onChosen; };

    void copyTextToClipboard (const juce::String& text) override;
    juce::String getTextFromClipboard() override;
    bool openFolder (const juce::File& folder) override;
    bool openWebLink (const juce::URL& address) override;
    void showMessageAsync (const juce::String& title, const juce::String& message,
                           const juce::String& buttonText, juce::Component* associatedComponent) override;
    void showQuestionAsync (const juce::String& title, const juce::String& message,
                            const juce::String& firstButtonText, const juce::String& secondButtonText,
                            juce::Component* associatedComponent, std::function<void (bool)> onAnswer) override;
    void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                        std::function<void (int)> onResult) override;
    void launchFileChooser (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                            const juce::File& startLocation, const juce::String& patterns, int browserFlags,
                            std::function<void (const juce::File&)> onChosen) override;

    juce::String clipboard;
    int clipboardWrites = 0;
    juce::Array<juce::File> openedFolders;
    juce::StringArray openedLinks;
    std::vector<Message> messages;
    std::vector<Question> questions;
    std::vector<Menu> menus;
    std::vector<Chooser> choosers;
};

/*
 * Declares the Linux form of the platform action interface. It holds the opener program name and
 * owns the child processes it has started, so copying is disabled.
 */
#pragma once

#include "editor/QoPlatformActions.h"

// The desktop actions on Linux. Folders and web addresses are handed to an
// opener program ("xdg-open") as one separate argument, never through a shell.
class QoLinuxPlatformActions : public QoPlatformActions
{
public:
    // Any program that takes the target as its single argument can be passed instead of the
    // default.
    explicit QoLinuxPlatformActions (juce::String openerProgram = "xdg-open");
    ~QoLinuxPlatformActions() override;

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

private:
    // Removes finished openers, then starts the opener on the target; returns false if the process
    // fails to start.
    bool startOpener (const juce::String& target);

    juce::String opener;
    // Keeps started openers until a later launch finds them no longer running.
    juce::OwnedArray<juce::ChildProcess> openerProcesses;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoLinuxPlatformActions)
};

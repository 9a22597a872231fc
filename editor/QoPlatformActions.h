#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

// The few things the editor asks of the desktop: the clipboard, opening a
// folder or a web address in the user's programs, message and question boxes,
// pop-up menus and file choosers. Everything goes through this interface so
// that the editor can be driven without a display.
class QoPlatformActions
{
public:
    virtual ~QoPlatformActions() = default;

    virtual void copyTextToClipboard (const juce::String& text) = 0;
    virtual juce::String getTextFromClipboard() = 0;

    // Opens an existing folder in the system's file browser; false when the
    // opener could not be started.
    virtual bool openFolder (const juce::File& folder) = 0;

    // Opens a web address in the default browser; false when it could not be started.
    virtual bool openWebLink (const juce::URL& address) = 0;

    // A message box without icon and with one button, shown asynchronously.
    virtual void showMessageAsync (const juce::String& title,
                                   const juce::String& message,
                                   const juce::String& buttonText,
                                   juce::Component* associatedComponent) = 0;

    // A question box with two buttons, shown asynchronously; the callback
    // receives true for the first button.
    virtual void showQuestionAsync (const juce::String& title,
                                    const juce::String& message,
                                    const juce::String& firstButtonText,
                                    const juce::String& secondButtonText,
                                    juce::Component* associatedComponent,
                                    std::function<void (bool)> onAnswer) = 0;

    // Shows a pop-up menu asynchronously; the callback receives the chosen
    // item id, or 0 when the menu was dismissed.
    virtual void showMenuAsync (const juce::PopupMenu& menu,
                                const juce::PopupMenu::Options& options,
                                std::function<void (int)> onResult) = 0;

    // Launches a file chooser asynchronously. The chooser object, when one is
    // made, is kept in holder while it is open. The callback receives the chosen
    // file, or an empty File when the chooser was cancelled.
    virtual void launchFileChooser (std::unique_ptr<juce::FileChooser>& holder,
                                    const juce::String& title,
                                    const juce::File& startLocation,
                                    const juce::String& patterns,
                                    int browserFlags,
                                    std::function<void (const juce::File&)> onChosen) = 0;
};

/*
 * Implements the platform actions for Linux on top of JUCE. Clipboard calls pass straight through,
 * while dialogs, menus and file choosers run asynchronously and report back through optional
 * callbacks. Folders and web addresses are opened by launching the opener program as a child
 * process. Launched processes are kept in an owned array, and finished ones are removed at the
 * start of each new launch.
 */
#include "editor/QoLinuxPlatformActions.h"

QoLinuxPlatformActions::QoLinuxPlatformActions (juce::String openerProgram)
    : opener (std::move (openerProgram))
{
}

QoLinuxPlatformActions::~QoLinuxPlatformActions() = default;

void QoLinuxPlatformActions::copyTextToClipboard (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

juce::String QoLinuxPlatformActions::getTextFromClipboard()
{
    return juce::SystemClipboard::getTextFromClipboard();
}

bool QoLinuxPlatformActions::openFolder (const juce::File& folder)
{
    // Only existing directories are opened; a plain file or a missing path returns false without
    // starting anything.
    if (! folder.isDirectory())
        return false;

    return startOpener (folder.getFullPathName());
}

bool QoLinuxPlatformActions::openWebLink (const juce::URL& address)
{
    // toString(true) keeps the query parameters in the text handed to the opener.
    const auto text = address.toString (true);

    // Only http and https pass, case-insensitively; e.g. a file: or mailto: address returns false.
    if (! (text.startsWithIgnoreCase ("https://") || text.startsWithIgnoreCase ("http://")))
        return false;

    return startOpener (text);
}

bool QoLinuxPlatformActions::startOpener (const juce::String& target)
{
    // Reap openers that have finished (isRunning collects their exit status).
    for (int i = openerProcesses.size(); --i >= 0;)
        if (! openerProcesses.getUnchecked (i)->isRunning())
            openerProcesses.remove (i);

    // The target is one argv entry of its own: no shell sees it, and a target
    // starting with '-' cannot be taken for an option because callers pass
    // absolute paths and full web addresses only.
    auto process = std::make_unique<juce::ChildProcess>();

    // Stream flags 0 means the child's output is not read. On failure the unique pointer frees the
    // process object; on success the array takes ownership until a later call finds it finished.
    if (! process->start (juce::StringArray { opener, target }, 0))
        return false;

    openerProcesses.add (process.release());
    return true;
}

void QoLinuxPlatformActions::showMessageAsync (const juce::String& title, const juce::String& message,
                                               const juce::String& buttonText, juce::Component* associatedComponent)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, buttonText,
                                            associatedComponent);
}

void QoLinuxPlatformActions::showQuestionAsync (const juce::String& title, const juce::String& message,
                                                const juce::String& firstButtonText,
                                                const juce::String& secondButtonText,
                                                juce::Component* associatedComponent,
                                                std::function<void (bool)> onAnswer)
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message,
                                        firstButtonText, secondButtonText, associatedComponent,
                                        juce::ModalCallbackFunction::create ([onAnswer] (int result)
                                        {
                                            // An empty callback is allowed; otherwise result 0
                                            // becomes false and any other value true.
                                            if (onAnswer)
                                                onAnswer (result != 0);
                                        }));
}

void QoLinuxPlatformActions::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                            std::function<void (int)> onResult)
{
    // Copied because showMenuAsync is a non-const member and the argument is const.
    juce::PopupMenu menuToShow (menu);
    menuToShow.showMenuAsync (options, [onResult] (int result)
    {
        if (onResult)
            onResult (result);
    });
}

void QoLinuxPlatformActions::launchFileChooser (std::unique_ptr<juce::FileChooser>& holder,
                                                const juce::String& title, const juce::File& startLocation,
                                                const juce::String& patterns, int browserFlags,
                                                std::function<void (const juce::File&)> onChosen)
{
    // The chooser must outlive the asynchronous dialog, so the caller's holder keeps it; launching
    // again destroys any previous chooser. true asks for the native dialog where available.
    holder = std::make_unique<juce::FileChooser> (title, startLocation, patterns, true);
    holder->launchAsync (browserFlags, [onChosen] (const juce::FileChooser& chooser)
    {
        // getResult gives a default File when nothing was chosen.
        if (onChosen)
            onChosen (chooser.getResult());
    });
}

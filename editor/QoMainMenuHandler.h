#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/QoPlatformActions.h"

// The editor's plug-in menu: owns what the menu needs, builds and shows it,
// and funnels every chosen item (of this menu and of the preset menu) into
// menuItemSelected, which the editor overrides.
class QoMainMenuHandler
{
public:
    enum CommandIds
    {
        cmdSave = 100000001,
        cmdSaveAs = 100000002,
        cmdInitialize = 100000003,
        cmdSetPresetFolder = 100000006,
        cmdOpenPresetFolder = 100000007,
        cmdVisitWebsite = 100000008,
        cmdManualPage = 100000009,
        cmdBugReport = 100000010,
        cmdAbout = 100000013,
        cmdResetWindowSize = 100000014,
        cmdCopyToClipboard = 100000015,
        cmdPasteFromClipboard = 100000016,
        cmdUseCornerResizer = 100000018,
        cmdResizeFirst = 100000019, // "50%"
        cmdResizeLast = 100000034   // "200%"
    };

    static constexpr int numResizeItems = cmdResizeLast - cmdResizeFirst + 1;

    QoMainMenuHandler();
    virtual ~QoMainMenuHandler();

    virtual void menuItemSelected (int itemId);

    juce::PopupMenu buildPluginMenu (bool cornerResizerOn) const;

    // Shows the plug-in menu asynchronously under the target (the Menu button).
    void showPluginMenu (juce::Rectangle<int> editorBounds, juce::Component* target, bool cornerResizerOn);

    // The text of a "Resize" item ("50%" ... "200%") and its scale factor.
    static juce::String getResizeItemText (int index);
    static float getScaleForResizeItem (int itemId);

    static juce::String getAboutText();

    // The desktop actions used by every command; tests put a fake in place.
    QoPlatformActions& getPlatform() { return *platform; }
    void setPlatformActions (std::unique_ptr<QoPlatformActions> newPlatform);

    // Addresses of the maker's home page, the manual page and the contact page;
    // never shown, opened through the desktop actions.
    juce::HyperlinkButton webLinks[3];

protected:
    // Calls menuItemSelected for a chosen id above 0; 0 (dismissed) does nothing.
    void handleMenuResult (int result);

    // A callback for an asynchronous menu: hands the result to handleMenuResult
    // while this handler still exists, and does nothing once it is gone.
    std::function<void (int)> makeMenuCallback();

private:
    std::unique_ptr<QoPlatformActions> platform;
    std::shared_ptr<QoMainMenuHandler*> lifeToken { std::make_shared<QoMainMenuHandler*> (this) };

    JUCE_DECLARE_NON_COPYABLE (QoMainMenuHandler)
};

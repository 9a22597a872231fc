/*
 * Builds the editor's plug-in popup menu, shows it through a replaceable set of desktop actions,
 * and hands each chosen item id to the virtual menuItemSelected. The constructor installs the
 * Linux desktop actions, which setPlatformActions can swap for others, and fills webLinks from a
 * fixed table of three addresses. showPluginMenu sizes the menu from the editor's width and shows
 * it asynchronously. Its callback holds only a weak reference to lifeToken, so a result that
 * arrives after the handler is destroyed is dropped. The resize helpers map a menu index or
 * command id to a percentage and a scale, both in steps of 10%.
 */
#include "editor/QoMainMenuHandler.h"
#include "editor/QoLinuxPlatformActions.h"

namespace
{
    const char* const webAddresses[3] = {
        "https://example.com/qo-plugins",
        "https://example.com/qo-plugins/qo-ktr2-free/manual",
        "https://example.com/qo-plugins/contact"
    };
}

QoMainMenuHandler::QoMainMenuHandler()
    : platform (std::make_unique<QoLinuxPlatformActions>())
{
    // The loop count matches both arrays: index 0 is the home page, 1 the manual page and 2 the
    // contact page, which is the order the editor's commands use.
    for (int i = 0; i < 3; ++i)
        webLinks[i].setURL (juce::URL (webAddresses[i]));
}

QoMainMenuHandler::~QoMainMenuHandler() = default;

// Does nothing here; the editor overrides it, so the base handler ignores every id.
void QoMainMenuHandler::menuItemSelected (int)
{
}

void QoMainMenuHandler::setPlatformActions (std::unique_ptr<QoPlatformActions> newPlatform)
{
    // A null argument is ignored, so the actions set in the constructor or by an earlier call
    // stay, and getPlatform never dereferences null.
    if (newPlatform != nullptr)
        platform = std::move (newPlatform);
}

juce::String QoMainMenuHandler::getResizeItemText (int index)
{
    // Index 0 gives "50%" and each step adds 10, so index 7 gives "120%" and the last of the 16
    // items, index 15, gives "200%".
    return juce::String (50 + 10 * index) + "%";
}

float QoMainMenuHandler::getScaleForResizeItem (int itemId)
{
    // The id is first turned back into an index: cmdResizeFirst + 7 gives 7 * 0.1 + 0.5 = 1.2,
    // which matches the "120%" label of the same item.
    return (float) (itemId - cmdResizeFirst) * 0.1f + 0.5f;
}

juce::String QoMainMenuHandler::getAboutText()
{
    return "QO-KTR2 free\n"
           "version 1.6.0\n\n"
           "A MIDI step sequencer: three blocks of eight steps\n"
           "played through a 64-step block chainer.\n\n"
           "QO-Plugins";
}

juce::PopupMenu QoMainMenuHandler::buildPluginMenu (bool cornerResizerOn) const
{
    juce::PopupMenu menu;
    menu.addItem (cmdSave, "Save");
    menu.addItem (cmdSaveAs, "Save as...");
    menu.addItem (cmdCopyToClipboard, "Copy to Clipboard");
    menu.addItem (cmdPasteFromClipboard, "Paste From Clipboard");
    menu.addSeparator();
    menu.addItem (cmdInitialize, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (cmdSetPresetFolder, "Set Preset Folder Location");
    menu.addItem (cmdOpenPresetFolder, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (cmdUseCornerResizer, "Use Corner Resizer", true, cornerResizerOn);

    juce::PopupMenu resizeMenu;
    // The ids run from cmdResizeFirst to cmdResizeLast in order, so getScaleForResizeItem can
    // recover the scale from the id alone.
    for (int i = 0; i < numResizeItems; ++i)
        resizeMenu.addItem (cmdResizeFirst + i, getResizeItemText (i));
    menu.addSubMenu ("Resize", resizeMenu);

    menu.addSeparator();
    menu.addItem (cmdResetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (cmdVisitWebsite, "Visit QO-Plugins");
    menu.addItem (cmdManualPage, "Go to Manual Page");
    menu.addItem (cmdBugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (cmdAbout, "About");
    return menu;
}

void QoMainMenuHandler::showPluginMenu (juce::Rectangle<int> editorBounds, juce::Component* target,
                                        bool cornerResizerOn)
{
    const auto width = (float) editorBounds.getWidth();
    // The menu scales with the editor: a 1200-pixel-wide editor gives a minimum width of 300 and
    // an item height of 36.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (width * 0.25f))
                             .withStandardItemHeight ((int) (width * 0.03f))
                             .withMaximumNumColumns (16)
                             .withTargetComponent (target);

    platform->showMenuAsync (buildPluginMenu (cornerResizerOn), options,
                             makeMenuCallback());
}

void QoMainMenuHandler::handleMenuResult (int result)
{
    // A dismissed menu reports 0 and is dropped; negative ids are dropped too.
    if (result > 0)
        menuItemSelected (result);
}

std::function<void (int)> QoMainMenuHandler::makeMenuCallback()
{
    // Only a weak_ptr is captured. When the handler is destroyed, its lifeToken shared_ptr goes
    // with it, so lock() returns null and a late result is ignored.
    std::weak_ptr<QoMainMenuHandler*> token = lifeToken;
    return [token] (int result)
    {
        if (auto handler = token.lock())
            (*handler)->handleMenuResult (result);
    };
}

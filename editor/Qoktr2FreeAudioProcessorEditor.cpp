/*
 * Runs the plug-in's editor window. The constructor sends the preset handler's questions, file
 * choosers and menus through the desktop actions, styles the shared look, builds the main panel
 * and the bottom info and tooltip labels, and sets the window size from the processor's stored
 * scale. One timer callback serves three timer ids: it polls for scale note names, ends the
 * preset-load delay, and stores the window size after resizing stops. Every command from the menus
 * and buttons comes through menuItemSelected. Ids in the resize range rescale the window, and
 * other non-negative ids are treated as preset file indices.
 */
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/PatternCopyMenus.h"
#include "core/Qoktr2FreeAudioProcessor.h"

namespace
{
    // base x scale, truncated. The small allowance keeps a stored scale of
    // width / 969 (a float) reopening at exactly that width, while the listed
    // sizes (484 at 0.5, 1453 at 1.5, 1065 at 1.1) stay as they are.
    int scaledSize (int base, float scale)
    {
        // The allowance covers float rounding below a whole pixel. If a stored scale of 1000/969
        // multiplies out to 999.9999, it still gives 1000 instead of 999; jmax keeps negative
        // scales at 0.
        return juce::jmax (0, (int) std::floor ((double) base * (double) scale + 1.0e-3));
    }
}

Qoktr2FreeAudioProcessorEditor::Qoktr2FreeAudioProcessorEditor (Qoktr2FreeAudioProcessor& p,
                                                                QoRootScaleHandler& scaleHandler)
    : juce::AudioProcessorEditor (p),
      rootScaleHandler (scaleHandler),
      audioProcessor (p),
      presetFileHandler (p)
{
    // The preset code asks, chooses and shows menus through the desktop actions.
    presetFileHandler.askOverwrite = [this] (const juce::String& question, juce::Component* associated,
                                             std::function<void (bool)> answer)
    {
        // "yes" is the first button, so the preset handler's answer callback receives true for
        // yes.
        getPlatform().showQuestionAsync ({}, question, "yes", "no", associated, std::move (answer));
    };
    presetFileHandler.chooseSaveFile = [this] (const juce::File& startFolder,
                                               std::function<void (const juce::File&)> chosen)
    {
        // The chooser is kept in presetFileHandler.saveAsChooser while it is open; the destructor
        // resets it.
        getPlatform().launchFileChooser (presetFileHandler.saveAsChooser, "save preset as...", startFolder,
                                         "*.qopreset; *.zip",
                                         juce::FileBrowserComponent::saveMode
                                             | juce::FileBrowserComponent::canSelectFiles
                                             | juce::FileBrowserComponent::warnAboutOverwriting,
                                         std::move (chosen));
    };
    presetFileHandler.showMenu = [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                         std::function<void (int)> onResult)
    {
        getPlatform().showMenuAsync (menu, options, std::move (onResult));
    };

    // As the desktop default, baseLook also styles pop-up menus and alert windows, which is why
    // the menu and alert colours are set on it here.
    baseLook->makeDesktopDefault();

    // The text buttons have transparent fills in both states, so the panel behind them shows
    // through.
    baseLook->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    baseLook->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    baseLook->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffefe1cd));
    baseLook->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffefe1cd));
    baseLook->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff1d4443));
    baseLook->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffefe1cd));
    baseLook->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xfff1e6d5));
    baseLook->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff426362));
    baseLook->setColour (juce::AlertWindow::textColourId, juce::Colour (0xffefe1cd));

    // The main panel must exist before referToPresetName, which reaches into its menuPanel.
    mainPanel = std::make_unique<QoKTR2_MainPanel> (*audioProcessor.valueTreeState);
    addAndMakeVisible (*mainPanel);

    mainPanel->menuPanel.referToPresetName (audioProcessor.presetName);

    addAndMakeVisible (infoLabel);
    infoLabel.setLookAndFeel (&infoLook.get());
    infoLabel.setColour (juce::Label::backgroundColourId, palette->getColour (1));
    infoLabel.setEditable (false);
    infoLabel.setOpaque (true);

    addAndMakeVisible (tooltipComponent);
    tooltipComponent.setLookAndFeel (&tooltipLook.get());
    tooltipComponent.setJustificationType (juce::Justification::centredLeft);
    tooltipComponent.setColour (juce::Label::backgroundColourId, palette->getColour (1));
    tooltipComponent.setColour (juce::Label::textColourId, juce::Colour (0xff909090));
    tooltipComponent.setOpaque (true);

    // Resize limits and aspect ratio are set before setSize, so the restored size goes through the
    // constrainer when the corner resizer is on.
    setCornerResizerEnabled (audioProcessor.useCornerResizer);

    const auto scale = audioProcessor.windowScale;
    // With a stored scale of 0.5, both base sizes are halved and truncated, for example 969 to
    // 484.
    setSize (scaledSize (baseWidth, scale), scaledSize (baseHeight, scale));

    setOpaque (true);
    // scaleNamesPending makes the first tick push the names even when the scale-changed flag is
    // not set.
    startTimer (scaleNamesTimer, 500);
    scaleNamesPending = true;
}

Qoktr2FreeAudioProcessorEditor::~Qoktr2FreeAudioProcessorEditor()
{
    // All three timers stop before anything is torn down, so no callback runs on a half-destroyed
    // editor.
    stopTimer (scaleNamesTimer);
    stopTimer (presetLoadedTimer);
    stopTimer (storeSizeTimer);

    saveSettings();

    // The open save chooser is destroyed first, then the look-and-feel pointers are detached, then
    // the main panel is released, all while the editor's members still exist.
    presetFileHandler.saveAsChooser.reset();
    tooltipComponent.setLookAndFeel (nullptr);
    infoLabel.setLookAndFeel (nullptr);
    mainPanel.reset();

    // The last editor to close takes the program's look off the desktop.
    if (baseLook.getReferenceCount() == 1)
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}

//==============================================================================
void Qoktr2FreeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (1));

    // The header image is empty whenever headerArea is, so most paints only fill the background.
    if (headerImage.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageAt (headerImage, 0, 0);
}

void Qoktr2FreeAudioProcessorEditor::resized()
{
    // Every area is recomputed before any child is placed.
    updateLayout();

    if (mainPanel != nullptr)
        mainPanel->setBounds (mainArea);

    infoLabel.setBounds (infoArea);
    tooltipComponent.setBounds (tooltipArea);

    // Every resize restarts this timer, so the size is stored once, 300 ms after the last resize.
    startTimer (storeSizeTimer, 300);
}

void Qoktr2FreeAudioProcessorEditor::updateLayout()
{
    const auto w = getWidth();
    const auto h = getHeight();

    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();
    mainArea = localBounds;

    // The bottom strip is 3.3% of the height: h = 738 gives e = 24, m = 4 and s = 16. With w =
    // 1200, infoArea is 16 by 16 at (12, 718), and the tooltip starts at x = 36 and is 840 wide.
    const auto e = juce::jmin (h, (int) ((float) h * 0.033f));
    bottomStrip = mainArea.removeFromBottom (e);

    const auto m = (int) ((float) e * 0.2f);
    const auto s = juce::jmax (0, e - 2 * m);
    infoArea = { (int) ((float) w * 0.01f), bottomStrip.getY() + m, s, s };

    tooltipArea = { infoArea.getX() + s + juce::jmax (1, (int) ((float) s * 0.5f)), infoArea.getY(),
                    juce::jmax (0, (int) ((float) w * 0.7f)), s };

    createHeaderImage();
}

void Qoktr2FreeAudioProcessorEditor::createHeaderImage()
{
    // The header texts have no area of their own (the main panel's logo labels
    // show the names), so no image is built while headerArea is empty.
    if (headerArea.isEmpty())
    {
        headerImage = {};
        return;
    }

    // The image reaches from the origin to headerArea's far corner, so paint can draw it at (0, 0)
    // with the text in place.
    headerImage = juce::Image (juce::Image::RGB, headerArea.getRight(), headerArea.getBottom(), true);
    juce::Graphics g (headerImage);
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (0xff606060));
    g.setFont (QoCLAF_Base::makePointFont ("Black", 0.6f * (float) headerArea.getHeight()));
    g.drawFittedText ("QO-KTR2", headerArea, juce::Justification::centredLeft, 1, 0.3f);
    g.drawFittedText ("QO-Plugins", headerArea, juce::Justification::centredRight, 1, 0.3f);
}

//==============================================================================
void Qoktr2FreeAudioProcessorEditor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case scaleNamesTimer:
            // The processor-side flag is polled every 500 ms. Names are applied only when there
            // are exactly 12 and the main panel exists.
            if (rootScaleHandler.scaleChanged.load() || scaleNamesPending)
            {
                scaleNamesPending = false;
                const auto names = rootScaleHandler.getScaleNoteNames();

                if (names.size() == 12 && mainPanel != nullptr)
                    mainPanel->setScaleNoteNames (names);
            }
            break;

        case presetLoadedTimer:
            // This is a one-shot timer; its tick only stops it.
            stopTimer (presetLoadedTimer);
            break;

        case storeSizeTimer:
            stopTimer (storeSizeTimer);

            // The size is stored only when the corner resizer is on. The stored scale is width
            // over base width, which scaledSize turns back into the same width on the next open.
            if (audioProcessor.useCornerResizer)
            {
                audioProcessor.setWindowSize (getWidth(), getHeight());
                audioProcessor.setWindowScale ((float) getWidth() / (float) baseWidth);
                audioProcessor.saveSettings();
            }
            break;

        default:
            break;
    }
}

//==============================================================================
void Qoktr2FreeAudioProcessorEditor::menuItemSelected (int itemId)
{
    switch (itemId)
    {
        // Each command returns; only ids that match no case go on to the range checks below.
        case cmdSave:               savePreset (0); return;
        case cmdSaveAs:             savePreset (1); return;

        case cmdCopyToClipboard:
            getPlatform().copyTextToClipboard (audioProcessor.getStateAsXmlText());
            return;

        case cmdPasteFromClipboard:
            audioProcessor.loadStateFromXmlText (getPlatform().getTextFromClipboard());
            // Restarting the names timer at 50 ms gives a quick first check after the pasted state
            // is loaded.
            startTimer (scaleNamesTimer, 50);
            return;

        case cmdInitialize:         initialiseAllParameters(); return;
        case cmdSetPresetFolder:    audioProcessor.choosePresetFolder(); return;
        case cmdOpenPresetFolder:   openPresetFolder(); return;

        case cmdUseCornerResizer:
            // After the toggle, resized restarts the store-size timer, which stores the size only
            // if the resizer is now on.
            audioProcessor.setUseCornerResizer (! audioProcessor.useCornerResizer);
            resized();
            return;

        case cmdResetWindowSize:    resetWindowSize(); return;

        // The webLinks indices follow the address table order: 0 is the home page, 1 the manual
        // and 2 the contact page.
        case cmdVisitWebsite:       getPlatform().openWebLink (webLinks[0].getURL()); return;
        case cmdManualPage:         getPlatform().openWebLink (webLinks[1].getURL()); return;
        case cmdBugReport:          getPlatform().openWebLink (webLinks[2].getURL()); return;

        case cmdAbout:
            if (mainPanel != nullptr)
                getPlatform().showMessageAsync ({}, getAboutText(), "close", this);
            return;

        default:
            break;
    }

    // Resize ids form a range, so they cannot be switch cases and are checked after the switch.
    if (itemId >= cmdResizeFirst && itemId <= cmdResizeLast)
    {
        resizeToScale (itemId);
        return;
    }

    // Any other non-negative id is treated as an index into the preset handler's file list; such
    // ids come from the preset menu and from selectAdjacentPreset.
    if (itemId >= 0)
        loadPresetFile (presetFileHandler.getPresetFile (itemId));
}

void Qoktr2FreeAudioProcessorEditor::resizeToScale (int itemId)
{
    // For example, cmdResizeFirst + 5 gives scale 1.0 and the base size; the window keeps its
    // position.
    const auto scale = getScaleForResizeItem (itemId);
    setBounds (getX(), getY(), scaledSize (baseWidth, scale), scaledSize (baseHeight, scale));
    audioProcessor.setWindowScale (scale);
}

void Qoktr2FreeAudioProcessorEditor::initialiseAllParameters()
{
    // Block snapshots are reset first, then the parameters. The name becomes "init*" and the last
    // preset file is cleared.
    for (auto& block : audioProcessor.blockData)
        block.resetAllSnapshots();

    audioProcessor.resetAllParameters();
    audioProcessor.setPresetName ("init*");
    audioProcessor.setLastPresetFile ({});
}

void Qoktr2FreeAudioProcessorEditor::openPresetFolder()
{
    if (mainPanel == nullptr)
        return;

    // An empty folder setting does nothing and shows no message.
    const auto folderText = audioProcessor.presetFolder.toString();

    if (folderText.isEmpty())
        return;

    // The folder text comes from the settings file, which other programs may
    // write: only an existing directory is handed to the file browser.
    if (juce::File::isAbsolutePath (folderText) && juce::File (folderText).isDirectory())
        getPlatform().openFolder (juce::File (folderText));
    else
        getPlatform().showMessageAsync ({}, "Preset folder not found", "ok", this);
}

//==============================================================================
bool Qoktr2FreeAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    // Every drag is accepted here; filesDropped does the filtering.
    return true;
}

void Qoktr2FreeAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first dropped path is used. It must be absolute and end in ".zip" exactly, since
    // the comparison is case-sensitive.
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return;

    const juce::File file (files[0]);

    if (file.getFileExtension() == ".zip")
        loadPresetFile (file);
}

//==============================================================================
void Qoktr2FreeAudioProcessorEditor::openPluginMenu (juce::Button* menuButton)
{
    showPluginMenu (getLocalBounds(), menuButton, audioProcessor.useCornerResizer);

    // Same as the menu panel's own handler: the button is reset because the menu is shown
    // asynchronously.
    if (menuButton != nullptr)
        menuButton->setState (juce::Button::buttonNormal);
}

void Qoktr2FreeAudioProcessorEditor::resetWindowSize()
{
    // This is a fixed size, independent of the scale; the resulting resized call stores it only
    // when the corner resizer is on.
    setBounds (getX(), getY(), 1200, 738);
}

void Qoktr2FreeAudioProcessorEditor::setCornerResizerEnabled (bool enabled)
{
    if (enabled)
    {
        setResizable (true, true);
        // The limits run from 40% to 8 times the base size, and a fixed aspect ratio makes width
        // and height scale together.
        setResizeLimits ((int) (baseWidth * 0.4f), (int) (baseHeight * 0.4f),
                         baseWidth * 8, baseHeight * 8);
        if (auto* constrainer = getConstrainer())
            constrainer->setFixedAspectRatio (aspectRatio);
    }
    else
    {
        setResizable (false, false);
    }
}

void Qoktr2FreeAudioProcessorEditor::saveSettings()
{
    audioProcessor.saveSettings();
}

juce::Value Qoktr2FreeAudioProcessorEditor::getBlockStepValue()
{
    return juce::Value (audioProcessor.blockStepValue);
}

juce::Value Qoktr2FreeAudioProcessorEditor::getChainerStepValue()
{
    return juce::Value (audioProcessor.chainerStepValue);
}

//==============================================================================
void Qoktr2FreeAudioProcessorEditor::rotateBlockSteps (int block, int direction)
{
    audioProcessor.rotateBlockSteps (block, direction);
}

void Qoktr2FreeAudioProcessorEditor::rotateChainerSteps (int direction)
{
    audioProcessor.rotateChainerSteps (direction);
}

void Qoktr2FreeAudioProcessorEditor::randomiseChainerBlocks (bool clear)
{
    audioProcessor.randomiseChainerBlocks (clear);
}

void Qoktr2FreeAudioProcessorEditor::randomiseStepRow (int block, int rowKind, bool clear)
{
    audioProcessor.randomiseStepRow (block, rowKind, clear);
}

void Qoktr2FreeAudioProcessorEditor::undoOrRedo (bool redo)
{
    if (redo)
        audioProcessor.redo();
    else
        audioProcessor.undo();
}

//==============================================================================
void Qoktr2FreeAudioProcessorEditor::savePreset (int mode)
{
    // Mode 0 saves over the current preset; mode 1 is save as, which asks for a file through
    // chooseSaveFile.
    presetFileHandler.savePreset (mode, this);
}

void Qoktr2FreeAudioProcessorEditor::loadPresetFile (const juce::File& file)
{
    presetFileHandler.loadPresetFile (file);
    // The preset-loaded timer only stops itself 50 ms later.
    startTimer (presetLoadedTimer, 50);
}

void Qoktr2FreeAudioProcessorEditor::selectAdjacentPreset (int direction)
{
    // Only direction 1 means next. An id outside 1 to the number of preset files is ignored; a
    // valid id loads that preset through menuItemSelected.
    const auto id = presetFileHandler.getAdjacentPresetIndex (direction == 1, audioProcessor.getLastPresetFile(),
                                                              audioProcessor.presetFolder.toString());

    if (id >= 1 && id <= presetFileHandler.presetFiles.size())
        menuItemSelected (id);
}

void Qoktr2FreeAudioProcessorEditor::openPresetMenu (juce::Button* presetButton)
{
    const auto folder = audioProcessor.presetFolder.toString();

    if (folder.isEmpty())
        return;

    // The menu's result comes back through menuItemSelected, so a chosen preset index loads like
    // any other preset id.
    presetFileHandler.showPresetMenu (getLocalBounds(), presetButton, folder, audioProcessor.getLastPresetFile(),
                                      [this] (int id) { menuItemSelected (id); });

    // Focus is cleared so that no component keeps keyboard focus while the menu is open.
    juce::Component::unfocusAllComponents();

    if (presetButton != nullptr)
        presetButton->setState (juce::Button::buttonNormal);
}

void Qoktr2FreeAudioProcessorEditor::showCopyChainerPatternMenu (int sourceSnapshot, juce::Component* clickedButton)
{
    // The SafePointer becomes null if the editor is deleted while the menu is open, and the
    // callback then does nothing.
    juce::Component::SafePointer<Qoktr2FreeAudioProcessorEditor> safeThis (this);
    getPlatform().showMenuAsync (PatternCopyMenus::buildCopyChainerPatternMenu (sourceSnapshot),
                                 PatternCopyMenus::menuOptions (getWidth(), clickedButton),
                                 [safeThis, sourceSnapshot] (int result)
                                 {
                                     if (safeThis != nullptr)
                                         PatternCopyMenus::applyChainerChoice (safeThis->audioProcessor, sourceSnapshot, result);
                                 });
}

void Qoktr2FreeAudioProcessorEditor::showCopyBlockPatternMenu (int sourceBlock, int sourceSnapshot, juce::Component* clickedButton)
{
    juce::Component::SafePointer<Qoktr2FreeAudioProcessorEditor> safeThis (this);
    getPlatform().showMenuAsync (PatternCopyMenus::buildCopyBlockPatternMenu (sourceSnapshot),
                                 PatternCopyMenus::menuOptions (getWidth(), clickedButton),
                                 [safeThis, sourceBlock, sourceSnapshot] (int result)
                                 {
                                     if (safeThis != nullptr)
                                         PatternCopyMenus::applyBlockChoice (safeThis->audioProcessor, sourceBlock, sourceSnapshot, result);
                                 });
}

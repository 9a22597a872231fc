#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/QoMainMenuHandler.h"
#include "editor/QoCLAF_Base.h"
#include "editor/QoCLAF_InfoSvgLabel.h"
#include "editor/QoCLAF_TooltipLabel.h"
#include "editor/GuiColourPalette.h"
#include "editor/TooltipComponent.h"
#include "editor/QoKTR2_MainPanel.h"
#include "core/QoPresetFiles.h"

class Qoktr2FreeAudioProcessor;
class QoRootScaleHandler;

// The plug-in's editor window: the panel tree, the bottom strip with the
// information icon and the tooltip display, the window size and its scale
// factor, the plug-in menu's commands and preset loading by drag and drop.
class Qoktr2FreeAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::MultiTimer,
                                       public juce::FileDragAndDropTarget,
                                       public QoMainMenuHandler
{
public:
    enum TimerIds { scaleNamesTimer = 0, presetLoadedTimer = 1, storeSizeTimer = 2 };

    static constexpr int baseWidth = 969;
    static constexpr int baseHeight = 738;
    static constexpr float aspectRatio = 1.3130082f;

    Qoktr2FreeAudioProcessorEditor (Qoktr2FreeAudioProcessor& processor, QoRootScaleHandler& scaleHandler);
    ~Qoktr2FreeAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void updateLayout();
    void createHeaderImage();

    void timerCallback (int timerId) override;
    void menuItemSelected (int itemId) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void openPluginMenu (juce::Button* menuButton);
    void resetWindowSize();
    void setCornerResizerEnabled (bool enabled);
    void saveSettings();

    juce::Value getBlockStepValue();
    juce::Value getChainerStepValue();

    // Preset files: saving, loading, the preset menu, previous and next.
    void savePreset (int mode);
    void loadPresetFile (const juce::File& file);
    void selectAdjacentPreset (int direction);
    void openPresetMenu (juce::Button* presetButton);

    // Thin forwards to the processor's parameter base.
    void rotateBlockSteps (int block, int direction);
    void rotateChainerSteps (int direction);
    void randomiseChainerBlocks (bool clear);
    void randomiseStepRow (int block, int rowKind, bool clear);
    void undoOrRedo (bool redo);

    // Right click on a snapshot button: copy that pattern onto another snapshot.
    void showCopyChainerPatternMenu (int sourceSnapshot, juce::Component* clickedButton);
    void showCopyBlockPatternMenu (int sourceBlock, int sourceSnapshot, juce::Component* clickedButton);

    juce::SharedResourcePointer<QoCLAF_Base> baseLook;
    juce::SharedResourcePointer<QoCLAF_InfoSvgLabel> infoLook;
    juce::SharedResourcePointer<QoCLAF_TooltipLabel> tooltipLook;
    juce::SharedResourcePointer<GuiColourPalette> palette;

    juce::Rectangle<int> localBounds;
    juce::Rectangle<float> localBoundsF;
    juce::Rectangle<int> mainArea;
    juce::Rectangle<int> headerArea;
    juce::Rectangle<int> bottomStrip;
    juce::Rectangle<int> infoArea;
    juce::Rectangle<int> tooltipArea;

    std::unique_ptr<QoKTR2_MainPanel> mainPanel;
    juce::Label infoLabel;

    QoRootScaleHandler& rootScaleHandler;
    bool scaleNamesPending = false;
    TooltipComponent tooltipComponent;
    juce::Image headerImage;
    Qoktr2FreeAudioProcessor& audioProcessor;

    // The preset list of the last preset menu and the save-as chooser live here.
    QoPresetFiles presetFileHandler;

private:
    void initialiseAllParameters();
    void openPresetFolder();
    void resizeToScale (int itemId);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Qoktr2FreeAudioProcessorEditor)
};

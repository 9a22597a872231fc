#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_TargetParamLabel.h"
#include "editor/QoCLAF_LockButton.h"
#include "panels/settings/QoScale_NormalScalePanel.h"
#include "panels/settings/QoScale_CustomScalePanel.h"
#include "panels/selectors/ScaleModeButton.h"

// The scaler: title, scale mode selector ("Normal" / "Custom"), the scale
// lock (interface state "scalelock") and the page of the selected mode.
class QoScalePanelMain : public QoKTR2_GuiBase
{
public:
    static constexpr int timerIntervalMs = 300;

    QoScalePanelMain();
    ~QoScalePanelMain() override;

    // Binds both pages and the mode selector, shows the stored lock and
    // follows it from then on (paste, host restore) without writing it.
    void attach (juce::AudioProcessorValueTreeState& state);
    // Passes a list of exactly 12 names to the normal page while "Normal" is
    // selected; anything else is dropped.
    void setScaleNoteNames (const juce::StringArray& names);

    int getSelectedModeIndex() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void valueChanged (juce::Value&) override;
    void timerCallback() override;

    juce::SharedResourcePointer<QoCLAF_TargetParamLabel> titleLook;
    juce::SharedResourcePointer<QoCLAF_LockButton> lockLook;

    int lastIndex = -1;
    juce::Rectangle<int> pageRect, titleRect, selectorRect, lockRect;
    juce::Label titleLabel;
    juce::Value modeValue;
    juce::TextButton lockButton;
    ScaleModeButton modeSelector;
    std::unique_ptr<QoScale_NormalScalePanel> normalPage;
    std::unique_ptr<QoScale_CustomScalePanel> customPage;

    // "scalelock" of the interface state, once attached.
    juce::Value lockValue;
    // The page shown by the last resized: -1 none yet, 0 normal, 1 custom.
    int shownPage = -1;

private:
    void showPages();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoScalePanelMain)
};

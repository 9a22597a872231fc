#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_TabbedComp.h"
#include "editor/QoCLAF_LogoLabel.h"
#include "editor/QoCLAF_SeqDirButton.h"
#include "editor/QoCustomTabbedComp.h"
#include "editor/QoPluginMenuPanel.h"
#include "panels/page/QoKTR2_SeqPanelMain.h"

// Everything above the editor's bottom strip: the tab component with the
// "SEQ" page, and over its tab bar row the product logo, the top bar, the
// mouse-wheel toggle and the maker logo.
class QoKTR2_MainPanel : public QoKTR2_GuiBase
{
public:
    explicit QoKTR2_MainPanel (juce::AudioProcessorValueTreeState& state);
    ~QoKTR2_MainPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    void setMouseWheelControl (bool on);
    void setScaleNoteNames (const juce::StringArray& names);

    juce::SharedResourcePointer<QoCLAF_TabbedComp> tabLook;
    juce::SharedResourcePointer<QoCLAF_LogoLabel> logoLook;
    juce::SharedResourcePointer<QoCLAF_SeqDirButton> mouseWheelLook;

    juce::Rectangle<int> mouseWheelArea;
    juce::Rectangle<int> productLogoArea;
    juce::Rectangle<int> makerLogoArea;
    juce::Rectangle<int> menuPanelArea;

    QoCustomTabbedComp tabs;
    QoKTR2_SeqPanelMain seqPanel;
    QoPluginMenuPanel menuPanel;
    juce::TextButton mouseWheelButton;
    juce::Label logoLabels[2];

private:
    void setupLogoLabel (juce::Label& label, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_MainPanel)
};

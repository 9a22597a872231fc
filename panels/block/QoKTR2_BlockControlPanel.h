#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoCLAF_FlatMenu.h"
#include "editor/QoCLAF_NumbLabel.h"
#include "editor/QoKTR2_GuiBase.h"
#include "panels/block/BlkArrowButton.h"
#include "panels/block/RCPanel.h"
#include "panels/selectors/SeqDirButton.h"
#include "panels/selectors/SnapButton.h"

// The control strip at the top of a sequencer block: its number, direction
// selector, clock-multiplier and size menus, snapshot selector, rotate pair
// and the seven randomize/clear pairs.
class QoKTR2_BlockControlPanel : public QoKTR2_GuiBase
{
public:
    explicit QoKTR2_BlockControlPanel (int blockIndex);
    ~QoKTR2_BlockControlPanel() override;

    // Binds the two menus and the two selectors to this block's parameters.
    void attach (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_NumbLabel> numberLook;
    juce::SharedResourcePointer<QoCLAF_FlatMenu> menuLook;
    const int blockIndex;
    juce::Rectangle<int> numberArea, directionArea, sizeArea, clockArea, rotateArea, snapshotArea, rcArea;
    juce::Label numberLabel;
    SeqDirButton directionSelector;
    SnapButton snapshotSelector;
    RCPanel rcPanel;
    juce::ComboBox clockMenu;
    juce::ComboBox sizeMenu;
    BlkArrowButton rotatePair;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> menuAttachments;

private:
    void setupMenu (juce::ComboBox& menu, const juce::String& itemPrefix, const juce::String& tooltip);
    void sizeChanged();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_BlockControlPanel)
};

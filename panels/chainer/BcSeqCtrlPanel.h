/*
 * Declares the chainer's control row, with a selector, two menus and a button pair as direct
 * members. The shared menu look is declared before the boxes, and the attachments after them.
 * Members are destroyed in reverse order, so the attachments go first and the look last.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_FlatMenu.h"
#include "panels/chainer/BcRcButton.h"
#include "panels/selectors/BcSeqDirButton.h"

// The block chainer's control row: running direction, size and speed menus
// and the randomize/clear pair.
class BcSeqCtrlPanel : public QoKTR2_GuiBase
{
public:
    BcSeqCtrlPanel();
    ~BcSeqCtrlPanel() override;

    // Must be called before the menus and selector follow any parameters; before that they are
    // unbound.
    void attach (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_FlatMenu> menuLook;
    juce::Rectangle<int> dirArea, sizeArea, speedArea, rcArea;
    BcSeqDirButton dirSelector;
    juce::ComboBox sizeBox, speedBox;
    BcRcButton rcPair;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sizeAttachment, speedAttachment;

private:
    // Shared setup for both menus: look, colours, tooltip and name, with the panel registered as
    // their listener.
    void setUpBox (juce::ComboBox& box, const juce::String& name, const juce::String& tooltip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcSeqCtrlPanel)
};

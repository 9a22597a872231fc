#include "panels/settings/QoKTR2_SeqCtrlPanel.h"

QoKTR2_SeqCtrlPanel::QoKTR2_SeqCtrlPanel()
{
    setOpaque (true);
}

QoKTR2_SeqCtrlPanel::~QoKTR2_SeqCtrlPanel() = default;

void QoKTR2_SeqCtrlPanel::attach (juce::AudioProcessorValueTreeState&) {}

void QoKTR2_SeqCtrlPanel::setScaleNoteNames (const juce::StringArray&) {}

void QoKTR2_SeqCtrlPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
}

#include "panels/chainer/QoKTR2_BcMainPanel.h"

QoKTR2_BcMainPanel::QoKTR2_BcMainPanel()
{
    setOpaque (true);
}

QoKTR2_BcMainPanel::~QoKTR2_BcMainPanel() = default;

void QoKTR2_BcMainPanel::attach (juce::AudioProcessorValueTreeState&) {}

void QoKTR2_BcMainPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
}

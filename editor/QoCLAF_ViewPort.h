#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the chainer grid viewport's scroll bars: a rounded thumb inset by a
// quarter of the bar's thickness.
class QoCLAF_ViewPort : public QoCLAF_Base
{
public:
    QoCLAF_ViewPort();
    ~QoCLAF_ViewPort() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_ViewPort)
};

#pragma once

#include "editor/QoCLAF_LockButton.h"

// Look of the step lock toggles; paints exactly like the lock toggle look.
class QoCLAF_StepLockButton : public QoCLAF_LockButton
{
public:
    QoCLAF_StepLockButton();
    ~QoCLAF_StepLockButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_StepLockButton)
};

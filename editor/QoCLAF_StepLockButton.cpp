/*
 * Only a defaulted constructor and destructor; painting is inherited from QoCLAF_LockButton.
 */
#include "editor/QoCLAF_StepLockButton.h"

QoCLAF_StepLockButton::QoCLAF_StepLockButton() = default;
QoCLAF_StepLockButton::~QoCLAF_StepLockButton() = default;

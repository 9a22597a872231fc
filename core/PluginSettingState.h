#pragma once

#include "core/QoMidiLearnHandler.h"

// The processor's settings side: settings file, preset name and folders,
// window size and scale.
class PluginSettingState : public QoMidiLearnHandler
{
public:
    PluginSettingState();
    ~PluginSettingState() override;

    void loadSettings();
    virtual void markPresetModified() {}

    bool restoringState = false;
};

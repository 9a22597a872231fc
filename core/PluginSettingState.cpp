#include "core/PluginSettingState.h"

PluginSettingState::PluginSettingState() = default;
PluginSettingState::~PluginSettingState() = default;

void PluginSettingState::loadSettings()
{
}

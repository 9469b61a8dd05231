#pragma once

#include "render/RenderConfig.h"

class SettingsStore;

// The screen pass's configuration from the user's settings.
RenderConfig RenderConfigFromSettings(const SettingsStore &store);

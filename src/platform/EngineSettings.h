#pragma once

#include "platform/Settings.h"

// The settings of the engine as a whole, declared by Settings::WithPlatformDefaults; the web, the
// network and the sandbox ad networks declare and keep their own beside them.
namespace EngineSettings {

// The application identifier (the package name), that Application answers.
inline constexpr TextSetting kApplicationId{"applicationId"};
// Whether losing the window's focus during play presses the pause button.
inline constexpr FlagSetting kPauseOnFocusLoss{"pauseOnFocusLoss"};
// The on-screen driving buttons: "auto" hides them after keyboard or pad driving, "always" keeps them.
inline constexpr TextSetting kTouchControls{"touchControls"};
// The address of the remote configuration fetched at start; empty for none.
inline constexpr TextSetting kRemoteConfigUrl{"remoteConfigUrl"};

}  // namespace EngineSettings

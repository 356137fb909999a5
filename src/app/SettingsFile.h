#pragma once

#include <optional>
#include <string>

#include "app/CommandLine.h"

// The settings file a run reads: --config FILE when given (and then only that one, so that a run
// named on the command line never depends on the player's own file); else
// $XDG_CONFIG_HOME/pizzacab/config.json (without that variable $HOME/.config/pizzacab/config.json),
// when that file exists. A relative XDG_CONFIG_HOME or HOME is ignored, as the XDG base directory
// rules ask. Nothing, when there is no file: the defaults stand. Throws Settings::Error when
// something other than a file stands at the player's file's name.
std::optional<std::string> SettingsFile(const LaunchOptions& options);

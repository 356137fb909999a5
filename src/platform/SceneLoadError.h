#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A scene builder's refusal that the player can be told about. what() is the whole reason, as
// the log gives it (with the file and the line where there is one); forPlayer() is one short
// sentence in the player's words, for the screen. Any other exception a builder throws fails the
// load too, with a reason but no sentence of its own.
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(std::string forPlayer, const std::string& reason)
        : std::runtime_error(reason), forPlayer_(std::move(forPlayer)) {}
    const std::string& forPlayer() const { return forPlayer_; }

private:
    std::string forPlayer_;
};

// Why a scene could not be built.
struct SceneLoadFailure {
    std::string scene;      // the scene that was being built
    std::string reason;     // the builder's reason, as the log line names it
    std::string forPlayer;  // the builder's sentence for the player; empty when it gave none
};

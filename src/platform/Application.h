#pragma once

#include <string>

// The app itself: quitting and its identity.
class Application {
public:
    explicit Application(std::string identifier) : identifier_(std::move(identifier)) {}

    // The app ends at the end of the current frame, after the prefs are flushed.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return hasQuit_; }
    // The application identifier (the package name), from the setting "applicationId".
    const std::string& identifier() const { return identifier_; }

private:
    friend class Engine;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
    std::string identifier_;
};

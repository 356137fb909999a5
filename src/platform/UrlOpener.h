#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class Log;

// Opens an address in the system (a browser, the app store). Only http, https and market
// addresses are opened; any other is refused with a log line, so that no stored or downloaded
// text can start a program or open a local file.
class UrlOpener {
public:
    explicit UrlOpener(Log& log) : log_(log) {}
    virtual ~UrlOpener() = default;

    // True when the address was handed to the system.
    bool Open(const std::string& address);
    static bool IsAllowed(std::string_view address);
    // Every address handed over so far, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    // How many allowed addresses the system could not be handed so far (no xdg-open), and in a
    // few words why the last could not, for the player (the log has the whole of it): a link
    // that does nothing looks broken. A refused address is the configuration's fault and only
    // logged: the player can do nothing about it.
    int failures() const { return failures_; }
    const std::string& lastFailure() const { return lastFailure_; }

protected:
    // False when the address could not be handed over; then `why` says so in a few words.
    virtual bool Launch(const std::string& address, std::string& why) = 0;
    Log& log_;

private:
    std::vector<std::string> opened_;
    int failures_ = 0;
    std::string lastFailure_;
};

// Headless runs: records the address and opens nothing.
class RecordingUrlOpener final : public UrlOpener {
public:
    using UrlOpener::UrlOpener;

protected:
    bool Launch(const std::string&, std::string&) override { return true; }
};

// The desktop: runs xdg-open with the address as its one argument, without a shell, and never
// waits for it; runs that ended are reaped (without waiting) whenever another address opens.
class SystemUrlOpener final : public UrlOpener {
public:
    using UrlOpener::UrlOpener;
    ~SystemUrlOpener() override;

protected:
    bool Launch(const std::string& address, std::string& why) override;

private:
    void ReapFinished();
    std::vector<pid_t> children_;
};

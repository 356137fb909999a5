#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Settings.h"

class Log;
class Web;

// Whether the device can reach a network, and whether the internet answers.
//
// Reachability follows the setting kReachability: "system" (a network interface other than
// loopback is up and has an address), "online" or "offline" (forced, for testers).
// The connectivity probe GETs kProbeUrl and answers true on a 2xx within kProbeSeconds; with no
// address set it answers whether the network is reachable.
// Every probe gets exactly one answer, always in a later Poll(), on the main thread.
class Network {
public:
    enum class Mode { System, Online, Offline };

    static constexpr TextSetting kReachability{"networkReachability"};
    static constexpr TextSetting kProbeUrl{"connectivityProbeUrl"};
    static constexpr NumberSetting kProbeSeconds{"connectivityProbeSeconds"};  // a web time limit
    static void DeclareSettings(Settings& settings);

    // Throws Settings::Error for a "networkReachability" that is none of the three words.
    Network(Log& log, Web& web, const Settings& settings);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    bool IsReachable() const;
    void Probe(std::function<void(bool)> answer);
    // Called once a frame by the engine, after Web::Poll: delivers the probes' answers.
    void Poll();

    Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }
    // "system", "online" or "offline"; false for any other text.
    static bool ParseMode(const std::string& text, Mode& mode);

private:
    // A probe wants a status, not a document; a larger answer is not the probe page.
    static constexpr std::size_t kProbeMaxBytes = 64 * 1024;

    Log& log_;
    Web& web_;
    Mode mode_ = Mode::System;
    std::string probeUrl_;
    double probeSeconds_ = 3;
    std::vector<std::function<void()>> answers_;  // due in the next Poll
    std::set<std::uint64_t> probes_;              // the web requests of probes under way
};

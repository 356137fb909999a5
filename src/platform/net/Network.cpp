#include "platform/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/net/Web.h"

namespace {

// An address through which the device may reach others. Every interface that is up carries an
// IPv6 link-local address whether or not a network is there, so such an address does not count.
bool IsRoutableAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family != AF_INET6) return false;
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
}

// Some interface other than loopback is up and operational (it has a carrier: IFF_RUNNING, so a
// plugged-out cable or a bridge with nothing on it does not count) and has an address.
bool SystemHasNetwork() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = list; i && !found; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && IsRoutableAddress(i->ifa_addr);
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace

Network::Network(Log& log, Web& web, const Settings& settings) : log_(log), web_(web) {
    const std::string& mode = settings.Get(kReachability);
    if (!ParseMode(mode, mode_)) {
        throw Settings::Error("setting \"networkReachability\" must be one of system, online, offline, not \"" + mode +
                              "\"");
    }
    probeUrl_ = settings.Get(kProbeUrl);
    probeSeconds_ = settings.Get(kProbeSeconds);
}

void Network::DeclareSettings(Settings& settings) {
    settings.DeclareChoice(kReachability, "system", {"system", "online", "offline"},
                           "whether a network is reachable: system (ask the system), online or offline (forced, for "
                           "testers)");
    settings.Declare(kProbeUrl, "",
                     "the address the connectivity probe GETs; empty: the probe answers whether a network is "
                     "reachable");
    settings.Declare(kProbeSeconds, 3.0, Web::kLimitSeconds, "seconds the connectivity probe waits for a 2xx answer");
}

Network::~Network() {
    // The web outlives this object; its callbacks must not reach it once it is gone.
    for (Web::RequestId id : probes_) web_.Cancel(id);
}

bool Network::ParseMode(const std::string& text, Mode& mode) {
    if (text == "system") mode = Mode::System;
    else if (text == "online") mode = Mode::Online;
    else if (text == "offline") mode = Mode::Offline;
    else return false;
    return true;
}

bool Network::IsReachable() const {
    switch (mode_) {
        case Mode::Online: return true;
        case Mode::Offline: return false;
        case Mode::System: break;
    }
    return SystemHasNetwork();
}

void Network::Probe(std::function<void(bool)> answer) {
    bool reachable = IsReachable();
    if (probeUrl_.empty() || !reachable) {
        answers_.push_back([answer = std::move(answer), reachable] { answer(reachable); });
        return;
    }
    WebLimits limits = web_.defaults();
    limits.connectTimeoutSeconds = probeSeconds_;
    limits.timeoutSeconds = probeSeconds_;
    limits.maxBytes = kProbeMaxBytes;
    // The id is known only once Get returns, which is always before the callback runs.
    auto id = std::make_shared<Web::RequestId>(0);
    *id = web_.Get(probeUrl_, [this, id, answer = std::move(answer)](WebResponse response) mutable {
        probes_.erase(*id);
        bool ok = response.ok;
        answers_.push_back([answer = std::move(answer), ok] { answer(ok); });
    }, limits);
    probes_.insert(*id);
}

void Network::Poll() {
    if (answers_.empty()) return;
    // An answer may ask again; that probe is answered in a later Poll.
    std::vector<std::function<void()>> due;
    due.swap(answers_);
    for (auto& answer : due) answer();
}

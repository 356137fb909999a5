#include "platform/net/Network.h"

#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/net/Web.h"

Network::Network(Log& log, Web& web, const Settings& settings) : log_(log), web_(web) {
    ParseMode(settings.String("networkReachability"), mode_);
    probeUrl_ = settings.String("connectivityProbeUrl");
    probeSeconds_ = settings.Number("connectivityProbeSeconds");
}

bool Network::ParseMode(const std::string& text, Mode& mode) {
    if (text == "system") mode = Mode::System;
    else if (text == "online") mode = Mode::Online;
    else if (text == "offline") mode = Mode::Offline;
    else return false;
    return true;
}

bool Network::IsReachable() const { return mode_ != Mode::Offline; }

void Network::Probe(std::function<void(bool)> answer) {
    bool reachable = IsReachable();
    answers_.push_back([answer = std::move(answer), reachable] { answer(reachable); });
}

void Network::Poll() {
    auto due = std::move(answers_);
    answers_.clear();
    for (auto& a : due) a();
}

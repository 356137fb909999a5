#include "platform/net/Web.h"

#include <map>

#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/Settings.h"

// Placeholder transport: every request fails in the next Poll. Replaced by the libcurl one.
struct Web::Transfers {
    RequestId next = 1;
    std::map<RequestId, Callback> pending;
};

Web::Web(Log& log, const Settings& settings) : log_(log), transfers_(std::make_unique<Transfers>()) {
    defaults_.connectTimeoutSeconds = settings.Number("webConnectTimeoutSeconds");
    defaults_.timeoutSeconds = settings.Number("webTimeoutSeconds");
}

Web::~Web() = default;

Web::RequestId Web::Get(const std::string& url, Callback done) { return Get(url, std::move(done), defaults_); }

Web::RequestId Web::Get(const std::string&, Callback done, const WebLimits&) {
    RequestId id = transfers_->next++;
    transfers_->pending[id] = std::move(done);
    return id;
}

void Web::Cancel(RequestId id) { transfers_->pending.erase(id); }

void Web::Poll() {
    auto pending = std::move(transfers_->pending);
    transfers_->pending.clear();
    for (auto& [id, done] : pending) done(WebResponse{false, 0, {}, "no transport"});
}

std::size_t Web::activeCount() const { return transfers_->pending.size(); }

WebGet Web::Fetch(std::string url) { return Fetch(std::move(url), defaults_); }
WebGet Web::Fetch(std::string url, const WebLimits& limits) { return WebGet(*this, std::move(url), limits); }

WebGet::WebGet(Web& web, std::string url, WebLimits limits) : web_(web), url_(std::move(url)), limits_(limits) {}

WebGet::~WebGet() {
    if (request_ && !done_) web_.Cancel(request_);
}

void WebGet::await_suspend(TimedRoutine::Handle h) {
    RoutineScheduler* scheduler = h.promise().scheduler;
    std::uint64_t token = scheduler->Park(h);
    request_ = web_.Get(url_, [this, scheduler, token](WebResponse r) {
        response_ = std::move(r);
        done_ = true;
        scheduler->Wake(token);
    }, limits_);
}

#include "platform/net/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/Settings.h"

namespace {

// curl_global_init is not thread-safe and must come before any other call into libcurl; it runs
// once per process, on the first request, so that engines that never fetch never load TLS.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl reads 0 ms as "no limit", so a limit set to 0 or below becomes the shortest one instead;
// one beyond what a long of 32 bits holds in milliseconds (24 days) becomes that, where it would
// otherwise wrap round to the shortest.
long Milliseconds(double seconds) {
    constexpr double kLongestMs = std::numeric_limits<std::int32_t>::max();
    if (!(seconds > 0)) return 1;
    return std::max(1L, std::lround(std::min(seconds * 1000, kLongestMs)));
}

std::string SecondsText(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

struct Address {
    std::string scheme;  // lower case
    std::string origin;  // scheme://host[:port]
    std::string error;   // why the address does not parse
};

Address ParseAddress(const std::string& url) {
    Address address;
    CURLU* parts = curl_url();
    if (!parts) {
        address.error = "out of memory";
        return address;
    }
    // Any scheme parses, so that a refused one can be named rather than called malformed.
    CURLUcode rc = curl_url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (rc != CURLUE_OK) {
        address.error = std::string("malformed address (") + curl_url_strerror(rc) + ")";
    } else {
        auto part = [parts](CURLUPart which) {
            char* text = nullptr;
            std::string value;
            if (curl_url_get(parts, which, &text, 0) == CURLUE_OK && text) value = text;
            curl_free(text);
            return value;
        };
        address.scheme = part(CURLUPART_SCHEME);
        std::string port = part(CURLUPART_PORT);
        address.origin = address.scheme + "://" + part(CURLUPART_HOST) + (port.empty() ? "" : ":" + port);
    }
    curl_url_cleanup(parts);
    return address;
}

}  // namespace

// One request: its easy handle, its caps and what has arrived so far.
struct Web::Transfer {
    RequestId id = 0;
    Callback done;
    WebLimits limits;
    std::string origin;  // what the log may say of the address
    CURL* easy = nullptr;
    bool attached = false;  // added to the multi handle and not yet removed
    bool overCap = false;
    // The connection the request is on was set up (TCP and, for https, TLS) or reused: from then
    // on only the overall time limit can end it, while before it the connect limit may.
    bool connected = false;
    WebResponse response;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

// The libcurl side. A request stays in `active` from Get until its callback is called or it is
// cancelled; `finished` lists the ones whose outcome is known and whose callback is due.
struct Web::Transfers {
    CURLM* multi = nullptr;  // made on the first request
    RequestId next = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> active;
    std::vector<RequestId> finished;
    std::size_t attached = 0;

    ~Transfers() {
        for (auto& [id, transfer] : active) Detach(*transfer);
        active.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    void Detach(Transfer& transfer) {
        if (!transfer.attached) return;
        curl_multi_remove_handle(multi, transfer.easy);
        transfer.attached = false;
        --attached;
    }

    // Counts the body as it arrives: libcurl ignores CURLOPT_MAXFILESIZE when the server sends no
    // length, so this is the cap that holds. Returning less than given aborts the transfer.
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        Transfer& transfer = *static_cast<Transfer*>(user);
        std::size_t bytes = size * count;
        if (bytes > transfer.limits.maxBytes - transfer.response.body.size()) {
            transfer.overCap = true;
            return 0;
        }
        transfer.response.body.append(data, bytes);
        return bytes;
    }

    // A socket for a new connection (the first, or one a redirect needs): not connected yet.
    static int NewSocket(void* user, curl_socket_t, curlsocktype) {
        static_cast<Transfer*>(user)->connected = false;
        return CURL_SOCKOPT_OK;
    }

    // Called once the connection is set up or reused, before the request goes out on it.
    static int Connected(void* user, char*, char*, int, int) {
        static_cast<Transfer*>(user)->connected = true;
        return CURL_PREREQFUNC_OK;
    }

    // Sets the easy handle up and adds it; an empty string, or why the request cannot start.
    std::string Start(Transfer& transfer, const std::string& url) {
        InitCurlOnce();
        if (!multi) multi = curl_multi_init();
        transfer.easy = curl_easy_init();
        if (!multi || !transfer.easy) return "libcurl could not be set up";
        CURL* e = transfer.easy;
        const WebLimits& limits = transfer.limits;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfers::Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, &Transfers::NewSocket);
        curl_easy_setopt(e, CURLOPT_SOCKOPTDATA, &transfer);
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Transfers::Connected);
        curl_easy_setopt(e, CURLOPT_PREREQDATA, &transfer);
        // Signals would reach the game's threads; timeouts are kept by the multi handle instead.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, limits.maxRedirects)));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectTimeoutSeconds));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(limits.timeoutSeconds));
        // Refuses early when the server announces a length over the cap; Write catches the rest.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "pizzacab");
        if (curl_multi_add_handle(multi, e) != CURLM_OK) return "libcurl could not start the request";
        transfer.attached = true;
        ++attached;
        return {};
    }

    // Turns libcurl's result into the response's verdict and error text.
    static void Conclude(Transfer& transfer, CURLcode result) {
        WebResponse& r = transfer.response;
        const WebLimits& limits = transfer.limits;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (result == CURLE_OK) {
            r.ok = r.status >= 200 && r.status < 300;
            if (!r.ok) r.error = "HTTP " + std::to_string(r.status);
            return;  // an error status keeps its body: it may say why
        }
        r.body.clear();  // a transfer that broke off leaves a part, which no caller should take for the whole
        if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && transfer.overCap)) {
            r.error = "more than " + std::to_string(limits.maxBytes) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            // The connect limit counts from the start of each connection, the overall one from
            // the start of the request, redirects and all. While connecting, whichever ran out
            // first ended it: the overall one when the request had run that long in all. A
            // reused connection has nothing to connect, and its connect time reads 0, so whether
            // it was connected is known from the callbacks, not from the times.
            curl_off_t total = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_TOTAL_TIME_T, &total);
            bool overall = transfer.connected || limits.connectTimeoutSeconds >= limits.timeoutSeconds ||
                           static_cast<double>(total) >= static_cast<double>(Milliseconds(limits.timeoutSeconds)) * 1000;
            r.error = overall ? "timed out after " + SecondsText(limits.timeoutSeconds)
                              : "timed out connecting after " + SecondsText(limits.connectTimeoutSeconds);
        } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
            // Reached through a redirect: the effective address is the one refused.
            char* url = nullptr;
            curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &url);
            r.error = "protocol not allowed: " + (url ? ParseAddress(url).scheme : std::string("unknown"));
        } else if (result == CURLE_TOO_MANY_REDIRECTS) {
            r.error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
        } else {
            r.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        }
    }
};

Web::Web(Log& log, const Settings& settings) : log_(log), transfers_(std::make_unique<Transfers>()) {
    defaults_.connectTimeoutSeconds = settings.Get(kConnectTimeoutSeconds);
    defaults_.timeoutSeconds = settings.Get(kTimeoutSeconds);
}

void Web::DeclareSettings(Settings& settings) {
    settings.Declare(kConnectTimeoutSeconds, 5.0, kLimitSeconds, "seconds a web request may take to connect");
    settings.Declare(kTimeoutSeconds, 15.0, kLimitSeconds, "seconds a web request may take in all");
}

Web::~Web() = default;

std::string Web::Origin(const std::string& url) { return ParseAddress(url).origin; }

Web::RequestId Web::Get(const std::string& url, Callback done) { return Get(url, std::move(done), defaults_); }

Web::RequestId Web::Get(const std::string& url, Callback done, const WebLimits& limits) {
    Transfers& t = *transfers_;
    auto transfer = std::make_unique<Transfer>();
    RequestId id = transfer->id = t.next++;
    transfer->done = std::move(done);
    transfer->limits = limits;
    Address address = ParseAddress(url);
    transfer->origin = address.origin;
    std::string refusal = address.error;
    if (refusal.empty() && address.scheme != "http" && address.scheme != "https") {
        refusal = "protocol not allowed: " + address.scheme;
    }
    if (refusal.empty()) refusal = t.Start(*transfer, url);
    if (!refusal.empty()) {
        t.Detach(*transfer);
        transfer->response.error = std::move(refusal);
        t.finished.push_back(id);  // answered in the next Poll, like any other outcome
    }
    t.active.emplace(id, std::move(transfer));
    return id;
}

void Web::Cancel(RequestId id) {
    Transfers& t = *transfers_;
    auto it = t.active.find(id);
    if (it == t.active.end()) return;
    t.Detach(*it->second);
    t.active.erase(it);
}

void Web::Poll() {
    Transfers& t = *transfers_;
    // A frame with nothing under way does not reach libcurl at all.
    if (t.active.empty()) return;
    if (t.attached > 0) {
        int running = 0;
        curl_multi_perform(t.multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(t.multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURLcode result = message->data.result;  // the message dies with the handle's removal
            char* user = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
            Transfer& transfer = *reinterpret_cast<Transfer*>(user);
            t.Detach(transfer);
            Transfers::Conclude(transfer, result);
            t.finished.push_back(transfer.id);
        }
    }
    // Callbacks may start or cancel requests: those started now are answered in a later Poll,
    // and one cancelled now is skipped even if it had finished.
    std::vector<RequestId> due;
    due.swap(t.finished);
    for (RequestId id : due) {
        auto it = t.active.find(id);
        if (it == t.active.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        t.active.erase(it);
        if (!transfer->response.ok) {
            std::string where = transfer->origin.empty() ? "a malformed address" : transfer->origin;
            log_.Info("web: GET " + where + " failed: " + transfer->response.error);
        }
        try {
            transfer->done(std::move(transfer->response));
        } catch (const std::exception& e) {
            log_.Exception("web: the callback of a request to " + transfer->origin + ": " + e.what());
        }
    }
}

std::size_t Web::activeCount() const { return transfers_->active.size(); }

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

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Settings.h"
#include "platform/TimedRoutine.h"

class Log;

// What a GET request came to. `ok` only for a 2xx answer that arrived whole within the caps.
struct WebResponse {
    bool ok = false;
    long status = 0;     // the HTTP status, 0 when no answer arrived
    std::string body;
    std::string error;   // why not ok, e.g. "HTTP 404", "timed out after 15 s", "more than 1048576 bytes"
};

// The caps every request runs under.
struct WebLimits {
    std::size_t maxBytes = 1 << 20;       // counted as the body arrives, with or without a length header
    double connectTimeoutSeconds = 5;     // wall-clock seconds
    double timeoutSeconds = 15;           // the whole transfer, wall-clock seconds
    int maxRedirects = 5;                 // followed only to http and https
};

class WebGet;

// GET requests over http and https (libcurl's multi interface). Poll() is called once a frame by
// the engine; it moves the transfers on without blocking and calls each finished request's
// callback from there, on the main thread, never from inside Get().
class Web {
public:
    using Callback = std::function<void(WebResponse)>;
    using RequestId = std::uint64_t;

    // The default time limits, wall-clock seconds: to connect, and for the whole request.
    static constexpr NumberSetting kConnectTimeoutSeconds{"webConnectTimeoutSeconds"};
    static constexpr NumberSetting kTimeoutSeconds{"webTimeoutSeconds"};
    // The seconds a setting may give a time limit: from libcurl's shortest, 1 ms, to an hour, so
    // that the limit in milliseconds stays well inside a 32-bit long.
    static constexpr Settings::Range<double> kLimitSeconds{0.001, 3600};
    static void DeclareSettings(Settings& settings);

    // The default caps come from the settings kConnectTimeoutSeconds and kTimeoutSeconds.
    Web(Log& log, const Settings& settings);
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    RequestId Get(const std::string& url, Callback done);
    RequestId Get(const std::string& url, Callback done, const WebLimits& limits);
    // Drops a request: its callback is never called. Unknown or finished ids are ignored.
    void Cancel(RequestId id);
    void Poll();
    std::size_t activeCount() const;
    const WebLimits& defaults() const { return defaults_; }
    // What a log line may say of an address: its scheme, host and port, never the path or query,
    // which may carry keys. Empty for an address that does not parse.
    static std::string Origin(const std::string& url);

    // For routines: `WebResponse r = co_await engine().web().Fetch(url);`. The request is
    // cancelled when the routine ends before it finishes.
    WebGet Fetch(std::string url);
    WebGet Fetch(std::string url, const WebLimits& limits);

private:
    friend class WebGet;
    struct Transfer;
    struct Transfers;
    Log& log_;
    WebLimits defaults_;
    std::unique_ptr<Transfers> transfers_;
};

// The awaitable of Web::Fetch; it lives in the awaiting routine's frame, so destroying that frame
// (the routine ended) cancels the request.
class WebGet {
public:
    WebGet(Web& web, std::string url, WebLimits limits);
    WebGet(WebGet&&) = delete;
    ~WebGet();

    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h);
    WebResponse await_resume() { return std::move(response_); }

private:
    Web& web_;
    std::string url_;
    WebLimits limits_;
    Web::RequestId request_ = 0;
    bool done_ = false;
    WebResponse response_;
};

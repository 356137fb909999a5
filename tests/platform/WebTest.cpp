#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "support/LoopbackServer.h"

namespace {

using httplib::Request;
using httplib::Response;

// Sends `bytes` bytes in chunks, so that the answer carries no Content-Length.
void Chunked(Response& r, std::size_t bytes) {
    // The provider is called repeatedly after this function has returned, so the lambda holds the
    // size and the running count by value, and is mutable to advance the count.
    r.set_chunked_content_provider("text/plain", [bytes, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
        // The last chunk is cut to what is left: 1048577 bytes go out as 16 chunks of 65536 and
        // one of a single byte.
        std::string chunk(std::min<std::size_t>(64 * 1024, bytes - sent), 'x');
        sent += chunk.size();
        sink.write(chunk.data(), chunk.size());
        if (sent == bytes) sink.done();
        return true;
    });
}

void Routes(httplib::Server& s, LoopbackServer& server) {
    s.Get("/hello", [](const Request&, Response& r) { r.set_content("hello, pizza", "text/plain"); });
    s.Get("/missing", [](const Request&, Response& r) { r.status = 404; });
    s.Get(R"(/chunked/(\d+))", [](const Request& q, Response& r) { Chunked(r, std::stoul(q.matches[1])); });
    s.Get(R"(/sized/(\d+))", [](const Request& q, Response& r) {
        r.set_content(std::string(std::stoul(q.matches[1]), 'x'), "text/plain");
    });
    s.Get(R"(/late/([\d.]+))", [&server](const Request& q, Response& r) {
        server.Stall(std::stod(q.matches[1]));
        r.set_content("late", "text/plain");
    });
    s.Get("/to-file", [](const Request&, Response& r) { r.set_redirect("file:///etc/passwd"); });
    // /hop/N redirects N times before it answers.
    s.Get(R"(/hop/(\d+))", [](const Request& q, Response& r) {
        // /hop/2 leads to /hop/1 and then to /hop/0, which answers, so N redirects take N + 1
        // requests.
        int left = std::stoi(q.matches[1]);
        if (left == 0) {
            r.set_content("arrived", "text/plain");
        } else {
            r.set_redirect("/hop/" + std::to_string(left - 1));
        }
    });
}

class WebTest : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it: requests still under way at the end of
    // a test are ended while their server exists.
    LoopbackServer server{Routes};
    Engine engine{QuietOptions()};
};

WebLimits TimeoutOf(double seconds) {
    WebLimits limits;
    limits.timeoutSeconds = seconds;
    return limits;
}

TEST_F(WebTest, EachRequestEndsWithinItsCaps) {
    struct Case {
        std::string path;
        WebLimits limits;
        bool ok;
        long status;        // checked when not 0
        std::string text;   // the whole body when ok, else a part of the error
    };
    const std::size_t cap = WebLimits{}.maxBytes;
    const std::vector<Case> cases = {
        {"/hello", {}, true, 200, "hello, pizza"},
        {"/missing?token=secret-token", {}, false, 404, "HTTP 404"},
        {"/chunked/" + std::to_string(cap), {}, true, 200, std::string(cap, 'x')},
        {"/chunked/" + std::to_string(cap + 1), {}, false, 0, "more than 1048576 bytes"},
        {"/sized/" + std::to_string(cap + 1), {}, false, 0, "more than 1048576 bytes"},
        {"/late/20", TimeoutOf(0.3), false, 0, "timed out after 0.3 s"},
        // A limit past what libcurl holds in milliseconds is the longest it holds, not a wrapped 1 ms.
        {"/late/0.1", TimeoutOf(1e300), true, 200, "late"},
        {"/to-file", {}, false, 0, "protocol not allowed: file"},
        {"/hop/5", {}, true, 200, "arrived"},
        {"/hop/6", {}, false, 0, "more than 5 redirects"},
    };
    std::map<std::string, std::vector<WebResponse>> answers;
    for (const Case& c : cases) {
        engine.web().Get(server.Url(c.path), [&answers, path = c.path](WebResponse r) {
            answers[path].push_back(std::move(r));
        }, c.limits);
    }
    EXPECT_TRUE(answers.empty()) << "answered from inside Get";
    ASSERT_TRUE(FramesUntil(engine, [&] { return engine.web().activeCount() == 0; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(answers[c.path].size(), 1u);
        const WebResponse& r = answers[c.path][0];
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.status) {
            EXPECT_EQ(r.status, c.status);
        }
        if (c.ok) {
            EXPECT_EQ(r.body, c.text);
        } else {
            EXPECT_NE(r.error.find(c.text), std::string::npos) << r.error;
        }
    }
    EXPECT_TRUE(engine.log().Contains("HTTP 404"));
    EXPECT_FALSE(engine.log().Contains("secret-token")) << "an address's query reached the log";
}

TEST_F(WebTest, AddressesThatCannotBeFetchedFailInTheNextPoll) {
    struct Case {
        const char* url;
        const char* error;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "protocol not allowed: file"},
        {"ftp://example.org/menu.txt", "protocol not allowed: ftp"},
        {"not an address", "malformed address"},
        {"http://", "malformed address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<WebResponse> answers;
        // A bad address is reported through the callback, like a failed transfer, and not by an
        // exception or from inside Get.
        EXPECT_NO_THROW(engine.web().Get(c.url, [&](WebResponse r) { answers.push_back(std::move(r)); }));
        EXPECT_TRUE(answers.empty());
        engine.Frame(1.0 / 60);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].ok);
        EXPECT_NE(answers[0].error.find(c.error), std::string::npos) << answers[0].error;
    }
}

TEST_F(WebTest, CallbacksMayStartAndCancelRequests) {
    Web& web = engine.web();
    std::vector<std::string> journal;
    // Captured by reference because the id is known only after the first Get; that works since Get
    // returns before its callback runs.
    Web::RequestId second = 0;
    // An ftp address is refused without a transfer, so the first two requests are both ready in
    // the same Poll and no server is involved.
    web.Get("ftp://a/1", [&](WebResponse) {
        journal.push_back("first");
        web.Cancel(second);  // finished in the same Poll, not yet answered
        web.Get("ftp://a/3", [&](WebResponse) { journal.push_back("third"); });
    });
    second = web.Get("ftp://a/2", [&](WebResponse) { journal.push_back("second"); });
    web.Poll();
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
    // The one left is the third: a request started during a Poll is answered in the next.
    EXPECT_EQ(web.activeCount(), 1u);
    web.Poll();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(web.activeCount(), 0u);
}

// A TCP port on 127.0.0.1 that listens and never accepts: the system completes each connection
// into the listening queue while it has room, and nothing is ever said on one. With no room
// (a queue of 0 already holding one connection) a new connection is never completed at all.
class SilentPort {
public:
    explicit SilentPort(bool full) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, full ? 0 : 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("the silent port cannot listen");
        }
        port_ = ntohs(address.sin_port);
        if (full) {
            filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&address), size) != 0) {
                throw std::runtime_error("the silent port's queue cannot be filled");
            }
        }
    }
    ~SilentPort() {
        if (filler_ >= 0) ::close(filler_);
        if (fd_ >= 0) ::close(fd_);
    }
    std::string Url(const char* scheme) const { return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1, filler_ = -1;
    int port_ = 0;
};

// A time-out says which limit ended it. The connect limit covers setting the connection up (TCP,
// and TLS for https); once the request is on a connection, only the overall limit can end it,
// also on a connection kept from an earlier request, which has nothing to set up. The limits come
// from the settings, small so that the test is short, and seconds apart, so that a frame that
// comes late on a busy machine cannot let the overall one run out before the connect one is seen.
TEST(WebTimeOutTest, ATimeOutNamesTheLimitThatEndedIt) {
    SilentPort silent(false), full(true);
    LoopbackServer keptAlive([&full](httplib::Server& s, LoopbackServer& server) {
        s.set_keep_alive_max_count(5);  // the second request reuses the first one's connection
        s.Get("/hello", [](const Request&, Response& r) { r.set_content("hello, pizza", "text/plain"); });
        s.Get("/stall", [&server](const Request&, Response& r) {
            server.Stall(60);
            r.set_content("late", "text/plain");
        });
        s.Get("/to-full", [&full](const Request&, Response& r) { r.set_redirect(full.Url("http")); });
    });
    EngineOptions options = QuietOptions();
    options.settings.Set("webConnectTimeoutSeconds", 0.5);
    options.settings.Set("webTimeoutSeconds", 3.0);
    Engine engine(std::move(options));
    std::optional<WebResponse> hello;
    engine.web().Get(keptAlive.Url("/hello"), [&](WebResponse r) { hello = std::move(r); });
    ASSERT_TRUE(FramesUntil(engine, [&] { return hello.has_value(); }));
    ASSERT_TRUE(hello->ok) << hello->error;

    struct Case {
        std::string what, url, error;
    };
    const Case cases[] = {
        {"a kept connection, no answer", keptAlive.Url("/stall"), "timed out after 3 s"},
        {"connected, no answer", silent.Url("http"), "timed out after 3 s"},
        {"connected, no TLS handshake", silent.Url("https"), "timed out connecting after 0.5 s"},
        {"never connected", full.Url("http"), "timed out connecting after 0.5 s"},
        // The first address answers with a redirect; the connection to the second never comes.
        {"redirected, never connected", keptAlive.Url("/to-full"), "timed out connecting after 0.5 s"},
    };
    std::map<std::string, WebResponse> answers;
    for (const Case& c : cases) {
        engine.web().Get(c.url, [&answers, what = c.what](WebResponse r) { answers[what] = std::move(r); });
    }
    ASSERT_TRUE(FramesUntil(engine, [&] { return engine.web().activeCount() == 0; }));
    EXPECT_EQ(keptAlive.requests(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answers[c.what].error, c.error);
        std::string origin = Web::Origin(c.url);
        EXPECT_TRUE(engine.log().Contains("web: GET " + origin + " failed: " + c.error));
    }
}

// A component whose routine waits for a download.
struct Downloader : Component {
    std::optional<WebResponse> response;
    // The url is taken by value so that the coroutine keeps its own copy while suspended; a
    // reference to the caller's temporary string would dangle.
    TimedRoutine Download(std::string url) { response = co_await engine().web().Fetch(std::move(url)); }
};

class WebRoutineTest : public WebTest {
protected:
    void SetUp() override {
        engine.scenes().Register("net", [this](Scene& s) {
            downloader = &s.root().AddChild("downloader").AddComponent<Downloader>();
        });
        engine.LoadScene("net");
        engine.Frame(1.0 / 60);
    }
    Downloader* downloader = nullptr;
};

TEST_F(WebRoutineTest, AWaitingRoutineResumesWithTheResponse) {
    downloader->StartRoutine(downloader->Download(server.Url("/hello")));
    ASSERT_TRUE(FramesUntil(engine, [&] { return downloader->response.has_value(); }));
    EXPECT_TRUE(downloader->response->ok);
    EXPECT_EQ(downloader->response->body, "hello, pizza");
}

TEST_F(WebRoutineTest, ARoutineThatEndsFirstCancelsItsRequest) {
    downloader->StartRoutine(downloader->Download(server.Url("/late/1")));
    ASSERT_TRUE(FramesUntil(engine, [&] { return server.requests() == 1; }));  // under way: the server holds it
    ASSERT_EQ(engine.web().activeCount(), 1u);
    downloader->node().SetActive(false);
    EXPECT_EQ(engine.web().activeCount(), 0u);
    FramesFor(engine, 2);  // past the late answer
    EXPECT_FALSE(downloader->response.has_value());
    EXPECT_EQ(server.requests(), 1);
    // Left under way: the engine's end must free it (the sanitizer build checks for leaks).
    engine.web().Get(server.Url("/late/20"), [](WebResponse) { ADD_FAILURE() << "answered after the end"; });
    engine.Frame(1.0 / 60);
}

}  // namespace

#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 at a free port, answering on its own threads while it lives.
//
//     LoopbackServer server([](httplib::Server& s, LoopbackServer&) {
//         s.Get("/menu", [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
//     });
//     engine.web().Get(server.Url("/menu"), ...);
class LoopbackServer {
public:
    using Routes = std::function<void(httplib::Server&, LoopbackServer&)>;

    explicit LoopbackServer(const Routes& routes) {
        // One request a connection: stopping then need not wait out a client's idle connection.
        server_.set_keep_alive_max_count(1);
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        routes(server_, *this);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ < 0) throw std::runtime_error("the loopback server cannot bind a port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                server_.stop();
                thread_.join();
                throw std::runtime_error("the loopback server did not start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        server_.stop();
        thread_.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }
    // How many requests have arrived.
    int requests() const { return requests_; }

    // For handlers that answer late: waits `seconds` of wall-clock time, less when the server
    // stops, so that a test's end never waits for a stalled answer.
    void Stall(double seconds) {
        std::unique_lock lock(mutex_);
        stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

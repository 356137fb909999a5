#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../platform/NetFixture.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "support/LoopbackServer.h"
#include "support/PictureBytes.h"
#include "support/TempDir.h"

// A PNG of one grey, as a publisher's icon would be.
inline std::string Png(std::uint8_t shade, int side = 8) { return PngBytes(Pixels::Filled(side, side, shade, shade, shade)); }

// The publisher's server on the loopback address: a descriptor at /descriptor.json and icon i at
// /icon/i (a PNG of shade 10 * i + 10), each answer replaceable by a test, every request noted.
class PromoServer {
public:
    PromoServer()
        : server_([this](httplib::Server& s, LoopbackServer&) {
              s.Get("/descriptor.json", [this](const httplib::Request& q, httplib::Response& r) { Answer(q.path, r); });
              s.Get(R"(/icon/(\d+))", [this](const httplib::Request& q, httplib::Response& r) { Answer(q.path, r); });
          }) {}

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // A descriptor of `apps` apps whose ids are com.example.app0 ...
    std::string Descriptor(int version, int apps) const {
        std::string list;
        for (int i = 0; i < apps; ++i) {
            list += std::string(i ? "," : "") + R"({"AppTitle": "App )" + std::to_string(i) + R"(", "IconUrl": ")" +
                    Url("/icon/" + std::to_string(i)) + R"(", "Id": "com.example.app)" + std::to_string(i) + "\"}";
        }
        return R"({"Version": )" + std::to_string(version) + R"(, "AppsList-Linux": [)" + list + "]}";
    }
    // Statuses of the test's own: the body sent without a length, an answer that comes too late.
    static constexpr int kChunked = 1000;
    static constexpr int kStall = 1001;
    // `status` 302 redirects to `body`.
    void Serve(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answers_[path] = {status, std::move(body)};
    }
    void ServeDescriptor(int version, int apps) { Serve("/descriptor.json", Descriptor(version, apps)); }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int Count(const std::string& path) const {
        int n = 0;
        for (const std::string& r : requests()) n += r == path;
        return n;
    }
    void ClearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    void Answer(const std::string& path, httplib::Response& r) {
        std::lock_guard lock(mutex_);
        requests_.push_back(path);
        auto it = answers_.find(path);
        if (it != answers_.end() && it->second.first == kChunked) {
            std::string body = it->second.second;
            r.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
                std::size_t n = std::min<std::size_t>(64 * 1024, body.size() - offset);
                sink.write(body.data() + offset, n);
                if (offset + n == body.size()) sink.done();
                return true;
            });
        } else if (it != answers_.end() && it->second.first == kStall) {
            answers_.erase(it);  // answered late once, then as usual
            mutex_.unlock();
            server_.Stall(20);
            mutex_.lock();
            r.set_content(Png(99), "image/png");
        } else if (it != answers_.end() && it->second.first == 302) {
            r.set_redirect(it->second.second);
        } else if (it != answers_.end()) {
            r.status = it->second.first;
            r.set_content(it->second.second, "application/octet-stream");
        } else if (path.starts_with("/icon/")) {
            r.set_content(Png(static_cast<std::uint8_t>(10 * std::stoi(path.substr(6)) + 10)), "image/png");
        } else {
            r.status = 404;
        }
    }

    mutable std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::vector<std::string> requests_;
    LoopbackServer server_;
};

// The promotion window's controller in a scene of its own, in a game whose data directory
// outlives each run: StartRun() is a fresh start of the program, Visit() a load of the scene.
class PromoTest : public ::testing::Test {
protected:
    static constexpr const char* kOwnId = "com.pizzacab.taxi";

    void StartRun(double webTimeoutSeconds = 15) {
        engine.reset();
        EngineOptions options = QuietOptions();
        options.dataDirectory = data.path();
        options.settings.Set("applicationId", std::string(kOwnId));
        options.settings.Set("webTimeoutSeconds", webTimeoutSeconds);
        options.settings.Set("remoteConfigUrl", remoteConfigUrl);
        options.seed = seed;
        engine = std::make_unique<Engine>(std::move(options));
        engine->scenes().Register("promo", [this](Scene& s) { Build(s); });
        if (holdPictures) engine->pictures().CloseGate();
        Visit();
    }
    void Visit() {
        engine->LoadScene("promo");
        engine->Frame(1.0 / 60);
    }
    void Build(Scene& s) {
        SceneNode& node = s.root().AddChild("crossPromo");
        handler = &node.AddComponent<SelfCrossPromotionHandler>();
        handler->logOn = true;
        handler->configFileUrl = server.Url("/descriptor.json");
        handler->storeAddress = "https://store.example";
        handler->PromoImage = &node.AddChild("PromoImage").AddComponent<Image>();
        handler->PlayBtn = &node.AddChild("PlayBtn").AddComponent<Button>();
        handler->OkBtn = &node.AddChild("OkBtn").AddComponent<Button>();
    }
    // Runs frames until nothing is downloaded or decoded any more and the routines have settled.
    void Settle() {
        ASSERT_TRUE(FramesUntil(*engine, [this] { return Idle(); }));
        for (int i = 0; i < 5; ++i) {
            engine->Frame(1.0 / 60);
            if (!Idle()) {
                ASSERT_TRUE(FramesUntil(*engine, [this] { return Idle(); }));
            }
        }
    }
    bool Idle() { return engine->web().activeCount() == 0 && engine->pictures().pendingCount() == 0; }
    // The picture of image file i, decoded here; null when it is missing or refused.
    std::shared_ptr<const Sprite> StoredIcon(int index) {
        std::optional<std::string> bytes = files().ReadImage(index);
        return bytes ? Sprite::Decode(*bytes, files().imagePath(index).string(), engine->log()) : nullptr;
    }
    PromoFileStore& files() { return engine->promoFiles(); }
    std::string Cached() { return files().ReadSettingsFile().value_or("<none>"); }
    bool Logged(const std::string& text) { return engine->log().Contains(text); }
    std::vector<std::string> Opened() {
        std::size_t before = engine->urlOpener().opened().size();
        handler->PlayBtn->Click();
        const auto& all = engine->urlOpener().opened();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    // Caches a descriptor and its icons as an earlier run would have left them.
    void Cache(int version, int apps) {
        server.ServeDescriptor(version, apps);
        StartRun();
        Settle();
        server.ClearRequests();
    }

    std::uint64_t seed = 1;  // the next run's random source
    // Each run starts with the picture decoder's gate closed: no picture is decoded until a test
    // opens it.
    bool holdPictures = false;
    TempDir data;
    PromoServer server;
    std::string remoteConfigUrl;  // fetched at each start when set
    std::unique_ptr<Engine> engine;
    SelfCrossPromotionHandler* handler = nullptr;
};

// The promotion window fed by a descriptor from an address, frame by frame on the wall clock as
// a game at the window plays: how long the longest frame takes while the icons come and the one
// chosen is shown. Run it twice on one data directory: the first run downloads, the second shows
// from the cache. Peak memory comes from the system's time (%M, kilobytes):
//
//   tools/picture-bombs serve /tmp/bombs && tools/promo/serve --root /tmp/bombs/jpeg-scans &
//   /usr/bin/time -f '%e s, %M KB' build/bench/pizzacab_promo_icon_bench http://127.0.0.1:8765/descriptor.json /tmp/promo-data
//
// It ends once an app is chosen (every icon fetched and looked at) or after the time limit
// (third argument, seconds of wall clock, 600 by default).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/SelfCrossPromotionHandler.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s DESCRIPTOR_URL DATA_DIR [LIMIT_SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string url = argv[1];
    const double limit = argc == 4 ? std::atof(argv[3]) : 600;
    EngineOptions options;
    options.echoLog = false;
    options.dataDirectory = std::filesystem::path(argv[2]);
    Engine engine(std::move(options));
    SelfCrossPromotionHandler* handler = nullptr;
    engine.scenes().Register("promo", [&](Scene& s) {
        SceneNode& node = s.root().AddChild("crossPromo");
        handler = &node.AddComponent<SelfCrossPromotionHandler>();
        handler->configFileUrl = url;
        handler->storeAddress = "https://store.example";
        handler->PromoImage = &node.AddChild("PromoImage").AddComponent<Image>();
        handler->PlayBtn = &node.AddChild("PlayBtn").AddComponent<Button>();
        handler->OkBtn = &node.AddChild("OkBtn").AddComponent<Button>();
    });
    engine.LoadScene("promo");

    const Clock::time_point begin = Clock::now();
    Clock::time_point last = begin;
    double longest = 0;
    long frames = 0;
    while (Seconds(Clock::now() - begin) < limit) {
        const Clock::time_point start = Clock::now();
        // The game at the window steps by the time measured, at most 0.1 s.
        engine.Frame(std::min(0.1, std::max(1e-3, Seconds(start - last))));
        last = start;
        const double took = Seconds(Clock::now() - start);
        longest = std::max(longest, took);
        ++frames;
        if (!handler->id.empty() && engine.web().activeCount() == 0) break;
    }
    for (const Log::Line& line : engine.log().lines()) {
        if (line.text.starts_with("Sprite:") || line.text.find("Failded") != std::string::npos) {
            std::printf("log: %s\n", line.text.c_str());
        }
    }
    std::printf("frames %ld, longest frame %.1f ms, %.2f s in all, app chosen: %s, icon shown: %s\n", frames,
                longest * 1000, Seconds(Clock::now() - begin), handler->id.empty() ? "no" : "yes",
                handler->PromoImage->enabled ? "yes" : "no");
    return 0;
}

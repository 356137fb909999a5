// The engine's hot paths. Run: build/bench/pizzacab_bench (see bench/README.md for figures).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

EngineOptions Quiet() {
    EngineOptions o;
    o.echoLog = false;
    return o;
}

struct Idle : Component {
    void Update() override { benchmark::DoNotOptimize(this); }
};

// Resumes one routine per frame: each frame costs the frame itself plus one resume.
struct Waiter : Component {
    TimedRoutine Loop() {
        while (true) co_await NextFrame();
    }
};

void BM_FrameWith1000EmptyUpdates(benchmark::State& state) {
    Engine engine(Quiet());
    engine.scenes().Register("b", [](Scene& s) {
        for (int i = 0; i < 1000; ++i) s.root().AddChild("n").AddComponent<Idle>();
    });
    engine.LoadScene("b");
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000EmptyUpdates);

// The cost of resuming a waiting routine: N routines waiting a frame each, resumed in one frame.
void BM_ResumeWaitingRoutine(benchmark::State& state) {
    Engine engine(Quiet());
    const int routines = static_cast<int>(state.range(0));
    engine.scenes().Register("b", [](Scene& s) { s.root().AddChild("host").AddComponent<Waiter>(); });
    engine.LoadScene("b");
    Waiter& waiter = *engine.Find("host")->GetComponent<Waiter>();
    for (int i = 0; i < routines; ++i) waiter.StartRoutine(waiter.Loop());
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * routines);
}
BENCHMARK(BM_ResumeWaitingRoutine)->Arg(1000)->Arg(10000);

// Timed waits far in the future cost nothing per frame: only due routines are touched.
void BM_FrameWithManyTimedWaits(benchmark::State& state) {
    struct Sleeper : Component {
        TimedRoutine Sleep() { co_await WaitSeconds(1e9); }
    };
    Engine engine(Quiet());
    engine.scenes().Register("b", [](Scene& s) { s.root().AddChild("host").AddComponent<Sleeper>(); });
    engine.LoadScene("b");
    Sleeper& sleeper = *engine.Find("host")->GetComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i) sleeper.StartRoutine(sleeper.Sleep());
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithManyTimedWaits);

// The web service's share of every frame while nothing is being downloaded, which is nearly
// every frame of the game: it should not reach libcurl at all.
void BM_WebPollIdle(benchmark::State& state) {
    Engine engine(Quiet());
    Web& web = engine.web();
    for (auto _ : state) web.Poll();
}
BENCHMARK(BM_WebPollIdle);

// The floor under every frame: an empty scene, so what is measured is the frame's own order
// with the web, network and ad services polled and nothing for them to do.
void BM_FrameIdleWithWeb(benchmark::State& state) {
    Engine engine(Quiet());
    engine.scenes().Register("b", [](Scene&) {});
    engine.LoadScene("b");
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameIdleWithWeb);

// One physics step with a crowd of overlaps: a car standing in N trigger zones at once, so that
// each step sends 3N Stay events (the car hears each zone once, each zone both of its colliders).
void BM_PhysicsStepWithOverlaps(benchmark::State& state) {
    struct Listener : Component {
        void OnTriggerStay(Collider& c) override { benchmark::DoNotOptimize(&c); }
    };
    const int zones = static_cast<int>(state.range(0));
    Engine engine(Quiet());
    engine.scenes().Register("b", [zones](Scene& s) {
        SceneNode& car = s.root().AddChild("car");
        car.AddComponent<Rigidbody>();
        Collider::AddBox(car, {2, 1, 4});
        Collider::AddBox(car, {3, 1, 5}, true);
        car.AddComponent<Listener>();
        for (int i = 0; i < zones; ++i) {
            SceneNode& zone = s.root().AddChild("zone");
            Collider::AddBox(zone, {6, 1, 6}, true);
            zone.AddComponent<Listener>();
        }
    });
    engine.LoadScene("b");
    engine.Frame(0.02);
    for (auto _ : state) engine.physics().Step(0.02);
    state.SetItemsProcessed(state.iterations() * 3 * zones);
}
BENCHMARK(BM_PhysicsStepWithOverlaps)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// A prefs flush: encode ~40 keys and replace prefs.json atomically (with fsync).
void BM_PrefsFlush(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("pizzacab-bench-" + std::to_string(::getpid()));
    Log log;
    log.SetEcho(false);
    {
        FilePrefsStore prefs(dir, log);
        for (int i = 0; i < 40; ++i) prefs.SetInt("key" + std::to_string(i), i);
        int n = 0;
        for (auto _ : state) {
            prefs.SetInt("Coins", ++n);
            prefs.Flush();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's own reasons to stop game time, kept apart from the rules' time scale. The rules set
// `Time::timeScale` (1 runs, 0.00001 pauses, 0 stops) and read back what they set; a card of our
// own that must stand over a still game (the first-time hint) holds a stop here instead of
// writing the scale. While any stop is held the effective scale is 0: game time, the scaled
// delta, tweens and game-time waits stand still and no physics step runs. When the last stop is
// released the rules' scale applies as it stands then, whatever the rules set meanwhile, so no
// saved value can come back stale.
//
//   Hold(reason)   takes a stop named by what holds it, a noun ("first-time hint"); the returned
//                  handle keeps it until it is released or destroyed
//   any()          true while a stop is held
//   reasons()      the reasons held now, oldest first (for a script's failure line)
class TimeStops {
public:
    // One held stop. It releases itself when it goes, so a card whose scene is unloaded under it
    // cannot leave the next scene frozen. Move-only; an empty handle holds nothing.
    class Stop {
    public:
        Stop() = default;
        Stop(Stop&& other) noexcept;
        Stop& operator=(Stop&& other) noexcept;
        Stop(const Stop&) = delete;
        Stop& operator=(const Stop&) = delete;
        ~Stop() { Release(); }

        void Release();
        bool held() const { return owner_ != nullptr; }

    private:
        friend class TimeStops;
        Stop(TimeStops& owner, std::uint64_t id) : owner_(&owner), id_(id) {}

        TimeStops* owner_ = nullptr;
        std::uint64_t id_ = 0;
    };

    TimeStops() = default;
    TimeStops(const TimeStops&) = delete;
    TimeStops& operator=(const TimeStops&) = delete;

    [[nodiscard]] Stop Hold(std::string reason);
    bool any() const { return !held_.empty(); }
    std::vector<std::string> reasons() const;

private:
    struct Held {
        std::uint64_t id;
        std::string reason;
    };
    void Release(std::uint64_t id);

    std::vector<Held> held_;  // in the order taken
    std::uint64_t nextId_ = 1;
};

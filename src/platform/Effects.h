#pragma once

#include <array>
#include <cstddef>

#include "platform/Component.h"
#include "platform/Vec3.h"

// What the cars leave behind for a moment, to be drawn by the front end: tyre marks on the road,
// puffs of tyre smoke, sparks from a crash, and the jolt that shakes the camera. Visual only:
// nothing in the game's rules reads it. Each kind lives in a ring of fixed size, so a long drive
// keeps the newest few hundred and the memory never grows.
class Effects : public Component {
public:
    template <typename Item, std::size_t N>
    class Ring {
    public:
        static constexpr std::size_t kCapacity = N;
        void Push(const Item& item) {
            items_[next_] = item;
            next_ = (next_ + 1) % N;
            if (count_ < N) ++count_;
        }
        std::size_t size() const { return count_; }
        // Oldest first; the order in which they were laid.
        const Item& operator[](std::size_t i) const { return items_[(next_ + N - count_ + i) % N]; }

    private:
        std::array<Item, N> items_{};
        std::size_t next_ = 0, count_ = 0;
    };

    struct Mark {
        Vec3 from, to;     // a streak of rubber on the ground
        double time = 0;   // game time it was laid
    };
    struct Puff {
        Vec3 at;
        double time = 0;
        float seed = 0;    // 0..1, for the puff's own size and drift
    };
    struct Spark {
        Vec3 at, velocity;  // m/s along the ground
        double time = 0;
    };

    static constexpr std::size_t kMaxMarks = 400, kMaxPuffs = 64, kMaxSparks = 96;
    static constexpr double kMarkSeconds = 20;    // game time a tyre mark takes to fade away
    static constexpr double kPuffSeconds = 1.2;   // a puff grows and thins out over this
    static constexpr double kSparkSeconds = 0.45;
    static constexpr double kJoltSeconds = 0.4;   // a crash's shake dies away over this

    void AddMark(Vec3 from, Vec3 to);
    void AddPuff(Vec3 at, float seed);
    void AddSpark(Vec3 at, Vec3 velocity);
    // A crash of this strength (metres the view is thrown at first) starts the camera's shake.
    void Jolt(float metres);

    const Ring<Mark, kMaxMarks>& marks() const { return marks_; }
    const Ring<Puff, kMaxPuffs>& puffs() const { return puffs_; }
    const Ring<Spark, kMaxSparks>& sparks() const { return sparks_; }
    // How far the view is thrown now, metres: the last jolt, fading to nothing over kJoltSeconds.
    float jolt() const;
    double now() const;

private:
    Ring<Mark, kMaxMarks> marks_;
    Ring<Puff, kMaxPuffs> puffs_;
    Ring<Spark, kMaxSparks> sparks_;
    float joltMetres_ = 0;
    double joltTime_ = -1;
};

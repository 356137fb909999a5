#pragma once

#include <cstddef>
#include <vector>

class Component;

namespace detail {

// The components that take one step (Update, FixedUpdate, LateUpdate), in the order they started.
// Removal leaves a hole that is closed after the pass, so lists may change while they are walked.
class StepList {
public:
    void Add(Component* c, int& slot) {
        slot = static_cast<int>(items_.size());
        items_.push_back({c, &slot});
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        items_[static_cast<std::size_t>(slot)].component = nullptr;
        slot = -1;
        ++holes_;
    }
    template <class F>
    void ForEach(F&& f) {
        ++walking_;
        // Components listed during the walk take the step in this pass too.
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (Component* c = items_[i].component) f(*c);
        }
        if (--walking_ == 0 && holes_ > 0) Compact();
    }
    std::size_t size() const { return items_.size() - holes_; }

private:
    struct Entry {
        Component* component;
        int* slot;
    };
    void Compact() {
        std::size_t out = 0;
        for (Entry& e : items_) {
            if (!e.component) continue;
            *e.slot = static_cast<int>(out);
            items_[out++] = e;
        }
        items_.resize(out);
        holes_ = 0;
    }

    std::vector<Entry> items_;
    std::size_t holes_ = 0;
    int walking_ = 0;
};

}  // namespace detail

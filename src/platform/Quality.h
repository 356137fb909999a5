#pragma once

#include <algorithm>

// The graphics quality level, 0 (fastest) to 5 (finest). The front end draws accordingly.
class Quality {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;

    int level() const { return level_; }
    void SetQualityLevel(int level) { level_ = std::clamp(level, kLowest, kHighest); }

private:
    int level_ = kHighest;
};

#pragma once

// The screen the game is shown on. The front end reports its size; headless runs keep the
// canvas's reference size.
class Display {
public:
    // Sleep timeouts: the screen never dims, or it follows the system's setting.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    int width() const { return width_; }
    int height() const { return height_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

private:
    int width_ = 1280;
    int height_ = 720;
    int sleepTimeout_ = kSystemSetting;
};

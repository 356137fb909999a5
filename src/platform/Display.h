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
    // Whether the game fills the screen. The settings' switch and F11 set it; a window follows
    // it at its next event pump, and reports what it opened with at its first (the window's
    // state is remembered in window.json). Headless runs keep the flag only.
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on) { fullscreen_ = on; }

private:
    int width_ = 1280;
    int height_ = 720;
    int sleepTimeout_ = kSystemSetting;
    bool fullscreen_ = false;
};

#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// How long the frames of a run take on the wall clock, split between the simulation (the
// window's events and the engine's frame), the drawing and the showing of the frame (where a
// window with vsync waits for the screen's refresh), so that a player who sees a stutter can
// report it with numbers: the window shows a summary of the last second (F3), and
// `--frame-times FILE` writes every frame as a line of CSV.
//
// The frame loop times frames only while one of the two is on (`on()`): with both off it reads
// no clock.
class FrameTimes {
public:
    // What the last whole second of frames took: the figures F3 shows, renewed once a second.
    struct Summary {
        double framesPerSecond = 0;  // 0 until a second has passed
        double worstMs = 0;          // the longest frame
        double simulationMs = 0;     // the mean frame's simulation
        double drawingMs = 0;        // the mean frame's drawing
        double showingMs = 0;        // the mean frame's showing
        std::uint64_t serial = 0;    // grows with each new summary
    };

    // Writes each frame from now on to `path` as CSV (a header line, then a line a frame);
    // false, with `why`, when the file cannot be made.
    bool WriteTo(const std::string& path, std::string& why);
    // Ends the file; false, with `why`, when some of it could not be written.
    bool Close(std::string& why);

    bool shown() const { return shown_; }
    void SetShown(bool shown);
    bool on() const { return shown_ || file_.is_open(); }

    // One frame's times, in seconds.
    void Add(double frameSeconds, double simulationSeconds, double drawingSeconds, double showingSeconds);
    const Summary& summary() const { return summary_; }

private:
    bool shown_ = false;
    std::ofstream file_;
    std::string path_;
    std::uint64_t written_ = 0;  // frames written to the file
    double fileClock_ = 0;       // seconds from the file's first frame to this one's start
    // The second under way.
    int frames_ = 0;
    double seconds_ = 0, worst_ = 0, simulation_ = 0, drawing_ = 0, showing_ = 0;
    Summary summary_;
};

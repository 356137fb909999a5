/*
 * Times each frame in two independent ways: a CSV line per frame while a file is open, and running
 * sums that become a summary about once a second. Add feeds both from the same figures, given in
 * seconds and reported in milliseconds. WriteTo must succeed before lines are written, and Close
 * tells whether they all arrived.
 */
#include "platform/FrameTimes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool FrameTimes::WriteTo(const std::string& path, std::string& why) {
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    file_ << "frame,start_ms,frame_ms,simulation_ms,drawing_ms,showing_ms\n";
    return true;
}

bool FrameTimes::Close(std::string& why) {
    if (!file_.is_open()) return true;
    file_.close();
    // A write that failed earlier leaves its error flag set, so this catches lost lines as well as
    // a failing close.
    if (file_.fail()) {
        why = "cannot write " + path_ + ": the frame times are incomplete";
        return false;
    }
    return true;
}

void FrameTimes::SetShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // A summary shown again starts from a fresh second, not from the frames before it was hidden.
    frames_ = 0;
    seconds_ = worst_ = simulation_ = drawing_ = showing_ = 0;
    // The figures return to zero but the serial still grows, so a reader comparing serials notices
    // the reset.
    summary_ = {.serial = summary_.serial + 1};
}

void FrameTimes::Add(double frameSeconds, double simulationSeconds, double drawingSeconds, double showingSeconds) {
    if (file_.is_open()) {
        char line[128];
        std::snprintf(line, sizeof line, "%llu,%.3f,%.3f,%.3f,%.3f,%.3f\n", static_cast<unsigned long long>(written_),
                      fileClock_ * 1e3, frameSeconds * 1e3, simulationSeconds * 1e3, drawingSeconds * 1e3, showingSeconds * 1e3);
        file_ << line;
        ++written_;
        // Advanced after the line is written, so start_ms is the frame's start: 0 for the first.
        fileClock_ += frameSeconds;
    }
    ++frames_;
    seconds_ += frameSeconds;
    worst_ = std::max(worst_, frameSeconds);
    simulation_ += simulationSeconds;
    drawing_ += drawingSeconds;
    showing_ += showingSeconds;
    // Frames of 0.4 s and 0.7 s close at 1.1 s, giving 2 / 1.1, about 1.8 frames per second.
    if (seconds_ < 1) return;
    summary_ = {.framesPerSecond = frames_ / seconds_,
                .worstMs = worst_ * 1e3,
                .simulationMs = simulation_ * 1e3 / frames_,
                .drawingMs = drawing_ * 1e3 / frames_,
                .showingMs = showing_ * 1e3 / frames_,
                .serial = summary_.serial + 1};
    frames_ = 0;
    seconds_ = worst_ = simulation_ = drawing_ = showing_ = 0;
}

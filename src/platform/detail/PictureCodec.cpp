/*
 * Turns away oversized files, then picks the PNG or JPEG decoder by the leading bytes and hands it
 * one DecodeBudget to spend. The PNG decoder asks that budget as it works whether to stop, and
 * counts libpng's allocations through it. A reason to give up travels back as text in the
 * picture's refusal.
 */
#include "platform/detail/PictureCodec.h"

#include <time.h>

#include <sstream>

namespace detail {

namespace {

bool IsPng(std::string_view bytes) { return bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)); }
bool IsJpeg(std::string_view bytes) { return bytes.starts_with("\xff\xd8\xff"); }

// The processor time this thread has used, in seconds. Processor time rather than the wall
// clock, so that a machine busy with other work does not refuse a picture it would decode.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string Seconds(double value) {
    std::ostringstream text;
    text << value << " s";
    return text.str();
}

// Picks the largest unit that divides the count exactly, so nothing is rounded: 2097152 gives "2
// MiB", 1536 gives "1536 bytes".
std::string Bytes(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// The deadline runs from here on the calling thread's own clock, so build the budget on the thread
// that decodes. The limits are held by reference and must outlive it.
DecodeBudget::DecodeBudget(const PictureLimits& limits, const std::atomic<bool>* cancelled)
    : limits(limits), cancelled_(cancelled), deadline_(ThreadSeconds() + limits.maxSeconds) {}

std::string DecodeBudget::Exhausted() const {
    if (cancelled_ && cancelled_->load(std::memory_order_relaxed)) return "was no longer wanted";
    if (ThreadSeconds() >= deadline_) return "takes more than " + Seconds(limits.maxSeconds) + " to decode";
    return {};
}

bool DecodeBudget::Take(std::size_t bytes) {
    // Subtracting from the limit, rather than adding to inUse_, keeps a huge request from wrapping
    // round and passing. With 60 of 64 MiB taken, 5 more are refused.
    if (bytes > limits.maxWorkingBytes - inUse_) return false;
    inUse_ += bytes;
    return true;
}

std::string DecodeBudget::OverMemory() const {
    return "needs more than " + Bytes(limits.maxWorkingBytes) + " to decode";
}

std::string SideRefusal(long width, long height, int maxSide) {
    return "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " + std::to_string(maxSide) +
           " on a side";
}

DecodedPicture DecodePicture(std::string_view bytes, const PictureLimits& limits, const std::atomic<bool>* cancelled) {
    DecodedPicture refused;
    if (bytes.size() > limits.maxFileBytes) {
        refused.refusal = "is larger than " + Bytes(limits.maxFileBytes);
        return refused;
    }
    DecodeBudget budget(limits, cancelled);
    if (IsPng(bytes)) return DecodePng(bytes, budget);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, budget);
    refused.refusal = "is neither a PNG nor a JPEG picture";
    return refused;
}

}  // namespace detail

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/TimedRoutine.h"
#include "platform/detail/PictureCodec.h"

class Log;
class Sprite;
class PictureDecode;

// Decodes PNG and JPEG pictures on a thread of its own, so that no frame waits for a decoder:
// a picture is handed over with Submit (or awaited with Decode) and its sprite delivered by
// Poll(), which the engine calls once a frame with the web's poll, on the main thread. One
// picture at a time, in the order given; each decode runs under detail::PictureLimits. A
// refused picture is null, and its one error line ("Sprite: NAME ...") is logged as it is
// delivered. The thread starts with the first picture.
class PictureDecoder {
public:
    using Callback = std::function<void(std::shared_ptr<const Sprite>)>;
    using JobId = std::uint64_t;

    // When a finished picture is delivered.
    enum class Delivery {
        // At the first poll after the thread finished it: the game at the window, whose frames
        // never wait.
        kWhenReady,
        // At the first poll after it was handed over, waiting for the thread if it is not done:
        // runs that step by a fixed --dt (scripts, demos) get each picture in a frame that
        // depends only on the frame it was asked for in, never on the thread's speed, so that a
        // seed replays the same run. The wait is bounded by the decode's time limit.
        kNextPoll,
    };

    explicit PictureDecoder(Log& log, Delivery delivery = Delivery::kWhenReady, detail::PictureLimits limits = {});
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues a picture; `done` is called from Poll() with its sprite, or null when refused.
    // `name` is what the error line calls it.
    JobId Submit(std::shared_ptr<const std::string> bytes, std::string name, Callback done);
    // Drops a picture: its callback is never called, and a decode under way stops soon.
    // Unknown or delivered ids are ignored.
    void Cancel(JobId id);
    void Poll();
    // Pictures handed over and neither delivered nor cancelled.
    std::size_t pendingCount() const { return callbacks_.size(); }

    // For routines: `auto sprite = co_await engine().pictures().Decode(bytes, "the icon");`.
    // The decode is cancelled when the routine ends before it is delivered.
    PictureDecode Decode(std::shared_ptr<const std::string> bytes, std::string name);

    // For tests: while the gate is closed the thread starts no decode, so that a test can hold a
    // picture in the middle of its way and see the frames go on. kNextPoll does not wait for a
    // held picture.
    void CloseGate();
    void OpenGate();

private:
    struct Job {
        JobId id;
        std::shared_ptr<const std::string> bytes;
    };
    struct Finished {
        JobId id;
        detail::DecodedPicture picture;
    };
    struct Waiting {
        std::string name;
        Callback done;
    };

    void Work();
    // Whether every picture handed over is finished (or held at the gate); under the lock.
    bool AllFinished() const;

    Log& log_;
    const Delivery delivery_;
    const detail::PictureLimits limits_;
    JobId nextId_ = 1;
    std::map<JobId, Waiting> callbacks_;  // main thread only, in the order handed over

    // Shared with the thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the thread: a job, the gate opened, or the end
    std::condition_variable finished_;  // Poll under kNextPoll: a job finished
    std::deque<Job> queue_;
    std::vector<Finished> finishedJobs_;
    JobId running_ = 0;                 // the job the thread decodes, 0 when none
    std::atomic<bool> cancelRunning_{false};
    bool gateOpen_ = true;
    bool stopping_ = false;
    std::thread thread_;
};

// The awaitable of PictureDecoder::Decode; it lives in the awaiting routine's frame, so
// destroying that frame (the routine ended) cancels the decode and drops its picture.
class PictureDecode {
public:
    PictureDecode(PictureDecoder& decoder, std::shared_ptr<const std::string> bytes, std::string name);
    PictureDecode(PictureDecode&&) = delete;
    ~PictureDecode();

    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h);
    std::shared_ptr<const Sprite> await_resume() { return std::move(sprite_); }

private:
    PictureDecoder& decoder_;
    std::shared_ptr<const std::string> bytes_;
    std::string name_;
    PictureDecoder::JobId job_ = 0;
    bool done_ = false;
    std::shared_ptr<const Sprite> sprite_;
};

/*
 * Passes pictures between the main thread and one worker. Submit keeps the callback and queues the
 * bytes, Work decodes them with the mutex released, and Poll collects the results and calls back.
 * An id gone from callbacks_ was delivered or cancelled, whatever the worker still holds.
 * PictureDecode wraps this for a routine: it parks the routine, submits the picture, and lets the
 * callback wake it.
 */
#include "platform/PictureDecoder.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/Sprite.h"

PictureDecoder::PictureDecoder(Log& log, Delivery delivery, detail::PictureLimits limits)
    : log_(log), delivery_(delivery), limits_(limits) {}

PictureDecoder::~PictureDecoder() {
    {
        // Set under the mutex, so the worker cannot miss the change between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        cancelRunning_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

PictureDecoder::JobId PictureDecoder::Submit(std::shared_ptr<const std::string> bytes, std::string name, Callback done) {
    const JobId id = nextId_++;
    callbacks_.emplace(id, Waiting{std::move(name), std::move(done)});
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, std::move(bytes)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
    return id;
}

void PictureDecoder::Cancel(JobId id) {
    if (callbacks_.erase(id) == 0) return;
    std::lock_guard lock(mutex_);
    // The job is in one place at most: still queued, being decoded, or finished.
    auto queued = std::find_if(queue_.begin(), queue_.end(), [id](const Job& job) { return job.id == id; });
    if (queued != queue_.end()) queue_.erase(queued);
    if (running_ == id) cancelRunning_ = true;
    // A picture already finished goes now rather than at the next poll: it may hold 4 MiB.
    std::erase_if(finishedJobs_, [id](const Finished& job) { return job.id == id; });
}

// A popped job has left queue_, so running_ is tested too; a closed gate excuses the queue, which
// would not drain while Poll waits.
bool PictureDecoder::AllFinished() const { return running_ == 0 && (queue_.empty() || !gateOpen_); }

void PictureDecoder::Poll() {
    if (callbacks_.empty()) return;
    std::vector<Finished> finished;
    {
        std::unique_lock lock(mutex_);
        if (delivery_ == Delivery::kNextPoll) finished_.wait(lock, [this] { return AllFinished(); });
        // The results are taken out so that the callbacks run without the mutex and may themselves
        // call Submit or Cancel.
        finished.swap(finishedJobs_);
    }
    for (Finished& job : finished) {
        auto it = callbacks_.find(job.id);
        if (it == callbacks_.end()) continue;  // cancelled between the lock and here
        Waiting waiting = std::move(it->second);
        callbacks_.erase(it);
        std::shared_ptr<const Sprite> sprite;
        if (job.picture.ok()) {
            sprite = Sprite::FromPixels(job.picture.width, job.picture.height, std::move(job.picture.rgba));
        } else {
            log_.Error("Sprite: " + waiting.name + " " + job.picture.refusal);
        }
        waiting.done(std::move(sprite));
    }
}

void PictureDecoder::CloseGate() {
    std::lock_guard lock(mutex_);
    gateOpen_ = false;
}

void PictureDecoder::OpenGate() {
    {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
    }
    wake_.notify_all();
}

void PictureDecoder::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (gateOpen_ && !queue_.empty()); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        running_ = job.id;
        // Cleared under the mutex as the job is taken, so a cancel meant for the job before cannot
        // stop this one.
        cancelRunning_ = false;
        lock.unlock();
        detail::DecodedPicture picture = detail::DecodePicture(*job.bytes, limits_, &cancelRunning_);
        job.bytes.reset();  // the caller may be the last other holder of a 2 MiB download
        lock.lock();
        running_ = 0;
        if (!cancelRunning_) finishedJobs_.push_back({job.id, std::move(picture)});
        // Notified for a cancelled job too, as Poll may be waiting for running_ to become 0.
        finished_.notify_all();
    }
}

PictureDecode PictureDecoder::Decode(std::shared_ptr<const std::string> bytes, std::string name) {
    return PictureDecode(*this, std::move(bytes), std::move(name));
}

PictureDecode::PictureDecode(PictureDecoder& decoder, std::shared_ptr<const std::string> bytes, std::string name)
    : decoder_(decoder), bytes_(std::move(bytes)), name_(std::move(name)) {}

PictureDecode::~PictureDecode() {
    // job_ is 0 until the decode has been awaited, as ids start at 1.
    if (job_ && !done_) decoder_.Cancel(job_);
}

void PictureDecode::await_suspend(TimedRoutine::Handle h) {
    RoutineScheduler* scheduler = h.promise().scheduler;
    std::uint64_t token = scheduler->Park(h);
    // The callback may hold this because the destructor cancels a job not yet delivered.
    job_ = decoder_.Submit(std::move(bytes_), std::move(name_), [this, scheduler, token](std::shared_ptr<const Sprite> sprite) {
        sprite_ = std::move(sprite);
        done_ = true;
        scheduler->Wake(token);
    });
}

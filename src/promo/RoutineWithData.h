#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/Component.h"
#include "platform/TimedRoutine.h"

// Runs a routine on its owner at once and keeps the last value the routine produced, so that a
// caller can wait for the routine and then read how it went:
//
//     RoutineWithData<bool> download(*this, [this, i](auto result) { return downloadImage(i, result); });
//     co_await download.handle;
//     bool ok = download.result().value_or(false);
//
// The value lives in a shared cell, so the routine may outlive the helper (its owner switched
// off) without writing into freed memory.
template <class T>
class RoutineWithData {
public:
    using Result = std::shared_ptr<std::optional<T>>;
    using Target = std::function<TimedRoutine(Result)>;

    RoutineWithData(Component& owner, const Target& target) : result_(std::make_shared<std::optional<T>>()) {
        handle = owner.StartRoutine(target(result_));
    }

    RoutineHandle handle;
    // The target's last value; none until it has produced one.
    const std::optional<T>& result() const { return *result_; }

private:
    Result result_;
};

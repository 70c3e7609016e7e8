/*
 * Turns a call's callbacks into counts and values a test can read afterwards: recordInto() or
 * doneInto() makes the success callback, failInto() the failure one, all writing to one shared
 * outcome.
 */
#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>

namespace pgtest {

// What a call's callbacks saw, for calls that hand on a record (or nothing).
template <class R = void>
struct RecordOutcome {
    int successes = 0;
    int failures = 0;
    std::shared_ptr<R> record;
    std::optional<fnd::Error> error;
    bool done() const { return successes + failures > 0; }
};

template <class R>
std::function<void(std::shared_ptr<R>)> recordInto(const std::shared_ptr<RecordOutcome<R>>& o)
{
    // Holding a share keeps the outcome alive for a callback that comes late.
    return [o](std::shared_ptr<R> r) {
        ++o->successes;
        o->record = std::move(r);
    };
}
template <class R>
std::function<void()> doneInto(const std::shared_ptr<RecordOutcome<R>>& o)
{
    return [o] { ++o->successes; };
}
template <class R>
std::function<void(const fnd::Error&)> failInto(const std::shared_ptr<RecordOutcome<R>>& o)
{
    return [o](const fnd::Error& e) {
        ++o->failures;
        o->error = e;
    };
}

} // namespace pgtest

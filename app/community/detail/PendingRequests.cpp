/*
 * Keeps one process-wide list of record addresses and compares them by identity without reading
 * the records. Adding does not check for duplicates, so a record added twice needs removing twice.
 */
#include "app/community/detail/PendingRequests.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<const void*>& records()
{
    static std::vector<const void*> pending;
    return pending;
}

} // namespace

bool PendingRequests::contains(const void* record)
{
    const auto& pending = records();
    return std::find(pending.begin(), pending.end(), record) != pending.end();
}

void PendingRequests::add(const void* record) { records().push_back(record); }

void PendingRequests::remove(const void* record)
{
    auto& pending = records();
    // One matching entry goes at most, and a record that is not listed changes nothing.
    if (auto it = std::find(pending.begin(), pending.end(), record); it != pending.end())
        pending.erase(it);
}

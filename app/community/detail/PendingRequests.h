#pragma once

// Records whose change (a like, an unlike) is on its way to the server, so
// that every button showing one takes no second touch until the answer.
// Main thread only.
namespace PendingRequests {

bool contains(const void* record);
void add(const void* record);
void remove(const void* record);

} // namespace PendingRequests

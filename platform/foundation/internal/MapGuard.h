#pragma once

// Files mapped read-only may be cut short by someone else while they are
// read (another process on the same app home, a cleaner): a read past the
// new end raises SIGBUS, which would stop the program. Within a guarded
// range the guard puts zeros where the file is gone and notes the cut.

#include <cstddef>

namespace fnd::internal {

// The guard's slots: the decode threads' maps and the kept rasters shown
// need a handful; the rest is margin.
constexpr int kGuardedMaps = 64;

// `bytes` mapped at `begin` guarded: its slot, or -1 when every slot is taken
// (logged once until one is given back) or the guard could not be set up.
// Such a map must not be read where its file may be cut: read the file instead.
int guardMap(const void* begin, std::size_t bytes);

// Whether a read in the slot's range met its file cut short; its pages past
// the cut read as zeros since.
bool mapWasCut(int slot);

// The slot free again. Before the range is unmapped: a fault there then is
// no longer the guard's to mend.
void unguardMap(int slot);

} // namespace fnd::internal

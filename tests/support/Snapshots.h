#pragma once

// Header-only: include it only from test folders that link pg_render.

#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pgtest {

// Where a test's snapshots go: PLUMGROVE_SNAPSHOT_DIR to keep them, else the
// test's own app home.
inline std::filesystem::path snapshotFolder(const std::filesystem::path& home)
{
    if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
        return keep;
    return home;
}

// Renders the screen into snapshotFolder(home) / name; fails the test when it cannot.
inline void snapshotScreen(const std::filesystem::path& home, const std::string& name)
{
    std::string error;
    const auto path = snapshotFolder(home) / name;
    ASSERT_TRUE(render::snapshotScreen(path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

} // namespace pgtest

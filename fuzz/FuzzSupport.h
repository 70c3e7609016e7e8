#pragma once

// What every fuzz target needs before its first input: a headless Qt
// application (fonts, images and sockets need one) with its fonts loaded
// (LLVMFuzzerInitialize, before the fuzzer's timeout alarm runs), a fresh app
// home of its own and, where asked, a manual clock so that waiting costs nothing.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

enum class Clock { System, Manual };

// Idempotent; returns the app home.
const std::filesystem::path& prepare(Clock clock = Clock::System);

inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the bytes to `file` (folders made), replacing what was there.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

// Removes the copies of `file` that reading set aside as unreadable, so that
// a long run does not fill its folder.
void removeSetAside(const std::filesystem::path& file);

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

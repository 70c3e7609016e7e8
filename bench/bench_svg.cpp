// SVG pictures arriving for a topic's floor (shown at most 750 pixels wide),
// each in a process of its own, as the application takes them: its bytes
// arrive in pieces of 16 KB, at each of which the main thread reads what
// the first of them tell (its kind, its size) until they tell it, then a
// decode thread reads the whole. The main thread's longest step against a
// 60 Hz frame; the decode's CPU and the peak resident memory it adds, of the
// crafted ones against the plain chart's and 2 CPU-s and 48 MB.
//
// The pictures: an icon of the bundle, a chart of 40,000 paths plain and
// gzipped (svgz), and two crafted svgz: 2,000,000 rectangles in 140 KB, and
// a comment of 100 MiB in 100 KB.
#include "bench/CameraPhoto.h"
#include "bench/ChildRuns.h"
#include "bench/CraftedPictures.h"
#include "bench/Report.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/ui/Image.h"
#include "platform/ui/internal/PictureHeader.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

struct Picture {
    const char* name; // its flag's value
    const char* label;
    bool crafted;
};

const Picture kPictures[] = {
    {"icon", "an icon of the bundle", false},
    {"chart", "a chart of 40,000 paths", false},
    {"chart-svgz", "a chart of 40,000 paths gzipped", false},
    {"rects-svgz", "an svgz of 2,000,000 rectangles", true},
    {"comment-svgz", "an svgz of a 100 MiB comment", true},
};

constexpr double kFloorPixels = 750;
constexpr std::size_t kPieceBytes = 16 << 10;
// What a download's first bytes are read from at most, as the downloads keep them.
constexpr std::size_t kHeaderBytes = 128 << 10;

std::string chart()
{
    std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<svg xmlns='http://www.w3.org/2000/svg' "
                       "width='1200' height='800' viewBox='0 0 1200 800'>\n";
    for (int i = 0; i < 40'000; ++i) {
        text += "<path d='M" + std::to_string(i % 1200) + " " + std::to_string(i % 800);
        for (int k = 1; k <= 8; ++k)
            text += " L" + std::to_string((i + k * 7) % 1200) + " " + std::to_string((i * 3 + k * 11) % 800);
        text += "' stroke='#" + std::to_string(100 + i % 900) + "' fill='none'/>\n";
    }
    return text + "</svg>\n";
}

std::string bytesOf(const std::string& name)
{
    if (name == "icon")
        return fnd::readFile(fnd::Bundle::main().resourcePath() / "images" / "morvex_logo.svg").value_or("");
    if (name == "chart")
        return chart();
    if (name == "chart-svgz")
        return bench::gzipped(chart());
    if (name == "rects-svgz")
        return bench::svgzOfRectangles(1200, 800, 2'000'000);
    return bench::svgzOfComment(1200, 800, std::size_t{100} << 20);
}

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Arrives and decodes the picture; prints "<longest step s> <steps> <decode cpu s> <peak MB added> <shown>".
int measureOne(const Picture& picture)
{
    const std::string bytes = bytesOf(picture.name);
    if (bytes.empty())
        return 1;
    // As the download's header step: until its first bytes tell its size.
    double longest = 0;
    int steps = 0;
    for (std::size_t arrived = std::min(kPieceBytes, bytes.size());; arrived = std::min(arrived + kPieceBytes, bytes.size())) {
        const std::string_view start = std::string_view(bytes).substr(0, std::min(arrived, kHeaderBytes));
        const double began = threadSeconds();
        ui::HeaderState state = ui::HeaderState::Partial;
        bool mayYet = false;
        if (ui::detail::kindNotRead(start, &mayYet).empty())
            ui::Image::pixelSizeOfBytes(start, &state);
        longest = std::max(longest, threadSeconds() - began);
        ++steps;
        if (state != ui::HeaderState::Partial || start.size() >= kHeaderBytes || arrived == bytes.size())
            break;
    }
    const ui::Size own = ui::Image::pixelSizeOfBytes(bytes, nullptr, true);
    const double factor = own.width > kFloorPixels ? kFloorPixels / own.width : 1;
    const double before = bench::residentMB();
    std::ofstream("/proc/self/clear_refs") << "5";
    const double began = threadSeconds();
    const ui::Image image = ui::Image::fromBytes(bytes, 1, factor);
    const double cpu = threadSeconds() - began;
    std::printf("%.6f %d %.6f %.3f %d\n", longest, steps, cpu, bench::peakResidentMB() - before, image ? 1 : 0);
    return 0;
}

struct Measured {
    double longest = 0, cpu = 0, added = 0;
    int steps = 0;
    bool shown = false, ok = false;
};

Measured measure(const Picture& picture)
{
    Measured out;
    if (const auto printed = bench::childOutput(picture.name)) {
        int shown = 0;
        out.ok = std::sscanf(printed->c_str(), "%lf %d %lf %lf %d", &out.longest, &out.steps, &out.cpu, &out.added, &shown) == 5;
        out.shown = shown != 0;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = bench::childPart(argc, argv, kPictures, "BM_SvgPictures", measureOne))
        return *status;
    int status = 0;
    std::map<std::string, Measured> measured;
    for (const Picture& picture : kPictures) {
        const Measured m = measure(picture);
        measured[picture.name] = m;
        const std::string stepLabel = std::string("longest main-thread step as ") + picture.label + " arrives";
        if (!m.ok) {
            bench::reportMissing(stepLabel, "it did not run", 1.0);
            status = 1;
            continue;
        }
        std::printf("%s: %s; %d header steps; decode %.3f CPU-s, %.1f MB added\n", picture.name,
                    m.shown ? "shown" : "refused", m.steps, m.cpu, m.added);
        if (!bench::report(stepLabel, {"", m.longest * 1000, "ms"}, {"a 60 Hz frame", bench::kFrame60Hz * 1000, "ms"}, 1.0))
            status = 1;
    }
    const Measured& plain = measured["chart"];
    for (const Picture& picture : kPictures) {
        const Measured& m = measured[picture.name];
        if (!picture.crafted || !m.ok || !plain.ok)
            continue;
        const bool cpu = bench::report(std::string("decode CPU of ") + picture.label, {"", m.cpu},
                                       {"the plain chart's and 2 s", plain.cpu + 2}, 1.0);
        const bool memory = bench::report(std::string("peak added by ") + picture.label, {"", m.added, "MB"},
                                          {"the plain chart's and 48 MB", plain.added + 48, "MB"}, 1.0);
        status = cpu && memory ? status : 1;
    }
    return status;
}

// pg_render_images [--check] [--sheet PNG] [RESOURCES]: renders the
// bundle's SVG sources into the committed image files, or (--check) reports
// files that differ from what the sources and the manifest give; --sheet
// then draws every picture into one PNG to look at.
#include "tools/images/ImageBundle.h"

#include <QtGui/QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    auto mode = imagebundle::Mode::Write;
    std::filesystem::path resources = PLUMGROVE_RESOURCES_DIR;
    std::filesystem::path sheet;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--check")
            mode = imagebundle::Mode::Check;
        else if (arg == "--sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            resources = arg;
        else {
            std::cerr << "usage: pg_render_images [--check] [--sheet PNG] [RESOURCES]\n";
            return 2;
        }
    }
    int pictures = 0;
    auto problems = imagebundle::run(resources, mode, &pictures);
    for (const auto& p : problems)
        std::cerr << p << '\n';
    std::cout << pictures << " pictures " << (mode == imagebundle::Mode::Check ? "checked" : "rendered") << ", "
              << problems.size() << " problems\n";
    if (!sheet.empty() && !imagebundle::contactSheet(resources, sheet)) {
        std::cerr << "the contact sheet could not be written: " << sheet << '\n';
        return 1;
    }
    return problems.empty() ? 0 : 1;
}

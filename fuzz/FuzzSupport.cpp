#include "fuzz/FuzzSupport.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

namespace fuzz {

namespace {

// The headless application, made once.
void application()
{
    static const bool made = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("TZ", "UTC", 0);
        static int argc = 1;
        static char name[] = "plumgrove-fuzz";
        static char* argv[] = {name, nullptr};
        // Never destroyed: at exit Qt's own globals (the font cache's among
        // them) go before a static application would, leaving what they hold.
        new QGuiApplication(argc, argv);
        return true;
    }();
    (void)made;
}

// Reads the font database and opens the system font's faces, measuring and
// drawing a little of their Latin and Chinese: done before the first input,
// none of it runs under the fuzzer's timeout alarm, whose handler hangs when
// it fires inside the allocator.
void loadFonts()
{
    const QString sample = QString::fromUtf8("Aa1 \xe4\xb8\xad\xe6\x96\x87\xe3\x80\x82");
    QImage canvas(64, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    for (const bool bold : {false, true}) {
        QFont font(QString::fromUtf8("Noto Sans CJK SC"));
        font.setPointSizeF(17);
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        font.setHintingPreference(QFont::PreferNoHinting);
        (void)QFontMetricsF(font).horizontalAdvance(sample);
        painter.setFont(font);
        painter.drawText(QPointF(0, 24), sample);
    }
}

} // namespace

const std::filesystem::path& prepare(Clock clock)
{
    static const std::filesystem::path home = [clock] {
        application();
        // Expected failures would flood the fuzzer's output.
        fnd::setLogThreshold(fnd::LogLevel::Error);
        std::random_device rd;
        auto dir = std::filesystem::temp_directory_path() /
                   ("plumgrove-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        fnd::Paths::setHome(dir);
        if (clock == Clock::Manual)
            fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fnd::Paths::home(), ec);
        });
        return dir;
    }();
    return home;
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void removeSetAside(const std::filesystem::path& file)
{
    const std::string prefix = file.filename().string() + ".unreadable-";
    std::error_code ec;
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix))
            copies.push_back(entry.path());
    for (const auto& copy : copies)
        std::filesystem::remove(copy, ec);
}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::application();
    fuzz::loadFonts();
    return 0;
}

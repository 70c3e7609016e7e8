/*
 * Keeps a set of rendered pictures in step with their SVG sources, with a JSON manifest as the
 * authority on names, sizes, variants and night colours. A run turns each manifest entry into one
 * or more target files, renders every target in memory, and then either saves the result or
 * compares it with the file on disk. Both modes share that rendering path, so a check tests
 * exactly what a write would produce. Faults in single pictures are collected as text and the loop
 * goes on; an unreadable manifest ends the run at once. The contact sheet renders no SVG: it draws
 * the files already on disk, so it shows the state the last write left.
 */
#include "tools/images/ImageBundle.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

namespace imagebundle {

namespace {

using Json = nlohmann::json;

// One file to produce from an entry; night decides whether the palette is applied to the SVG
// before rendering.
struct Output {
    std::filesystem::path file;
    bool night = false;
};

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

bool readBytes(const std::filesystem::path& path, QByteArray& out)
{
    QFile f(QString::fromStdString(path.string()));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

// Stretches the SVG over the whole width x height, whatever its own proportions. An opaque picture
// starts on white and loses its alpha channel, because JPEG cannot store transparency.
QImage render(const QByteArray& svg, int width, int height, bool opaque)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(opaque ? Qt::white : Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&p, QRectF(0, 0, width, height));
    // Painting has to finish before the image is converted or handed back.
    p.end();
    return opaque ? img.convertToFormat(QImage::Format_RGB32) : img;
}

// Same picture, allowing for a step of rounding in a channel.
bool samePixels(const QImage& a, const QImage& b)
{
    // Both sides get the same four-byte layout first, since a rendered image is premultiplied and
    // a loaded PNG may have another format. The byte loop depends on this, and on the equal sizes
    // checked next. A channel of 100 against 102 passes, 100 against 103 does not.
    QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return false;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const unsigned char*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const unsigned char*>(y.constScanLine(row));
        for (int i = 0; i < x.width() * 4; ++i)
            if (std::abs(int(p[i]) - int(q[i])) > 2)
                return false;
    }
    return true;
}

// Swaps colours as plain, case-sensitive text, so a day key must be spelled as it is in the SVG.
// Taking svg by value leaves the caller's copy in day colours for its other outputs.
QByteArray nightColours(QByteArray svg, const Json& palette)
{
    for (const auto& [day, night] : palette.items())
        svg.replace(QByteArray::fromStdString(day), QByteArray::fromStdString(night.get<std::string>()));
    return svg;
}

// A missing file also ends in the catch, because parsing a stream that failed to open throws. The
// error pointer may be null.
bool readManifest(const std::filesystem::path& images, Json& manifest, std::string* error)
{
    try {
        std::ifstream in(images / "manifest.json");
        manifest = Json::parse(in);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

std::string fileName(const Json& entry, const std::string& suffix)
{
    return entry.value("name", "") + suffix + "." + entry.value("form", "png");
}

} // namespace

std::vector<std::string> run(const std::filesystem::path& resources, Mode mode, int* pictures)
{
    std::vector<std::string> problems;
    const auto images = resources / "images";
    const auto sources = resources / "images-src";
    Json manifest;
    // Returns before pictures is set, so the caller's starting value stands.
    if (std::string error; !readManifest(images, manifest, &error))
        return {"manifest.json cannot be read: " + error};
    const double scale = manifest.value("scale", 2.0);
    // Rounded, not cut off: 0.29 * 100 is slightly below 29 in floating point and would become 28.
    const int quality = static_cast<int>(std::lround(manifest.value("jpegQuality", 0.9) * 100));
    const Json palette = manifest.value("night", Json::object());
    const std::string suffix = "@" + std::to_string(static_cast<int>(scale)) + "x";
    int count = 0;
    for (const auto& entry : manifest.value("images", Json::array())) {
        const std::string name = entry.value("name", "");
        const std::string lookup = entry.value("lookup", "plain");
        const std::string form = entry.value("form", "png");
        const auto size = entry.value("size", Json::array());
        if (name.empty() || size.size() != 2) {
            problems.push_back("a manifest entry without a name or size: " + entry.dump());
            continue;
        }
        const double wPt = size[0].get<double>(), hPt = size[1].get<double>();
        const int w = static_cast<int>(std::lround(wPt * scale)), h = static_cast<int>(std::lround(hPt * scale));
        QByteArray svg;
        if (!readBytes(sources / (name + ".svg"), svg)) {
            problems.push_back(name + ".svg: no source");
            continue;
        }
        QSvgRenderer check(svg);
        if (!check.isValid()) {
            problems.push_back(name + ".svg: not a readable SVG");
            continue;
        }
        // A size mismatch is reported but does not skip the entry; the picture is still rendered
        // at the manifest's size.
        if (QSizeF own = check.defaultSize(); std::abs(own.width() - wPt) > 0.01 || std::abs(own.height() - hPt) > 0.01)
            problems.push_back(name + ".svg: " + sizeText(own.width(), own.height()) + " points, the manifest says " +
                               sizeText(int(wPt), int(hPt)));
        // Counts entries with a usable source, not files: a "both" entry adds one here but yields
        // three outputs.
        ++count;
        const std::string file = fileName(entry, suffix);
        std::vector<Output> outputs;
        if (lookup == "plain" || lookup == "both")
            outputs.push_back({images / file, false});
        if (lookup == "themed" || lookup == "both") {
            outputs.push_back({images / "V2Day" / file, false});
            outputs.push_back({images / "V2Night" / file, true});
        }
        for (const auto& out : outputs) {
            QImage img = render(out.night ? nightColours(svg, palette) : svg, w, h, form == "jpg");
            const std::string shown = std::filesystem::relative(out.file, images).string();
            // An image that could not be allocated is null and measures 0 x 0, which shows up
            // here.
            if (img.width() != w || img.height() != h)
                problems.push_back(shown + ": rendered " + sizeText(img.width(), img.height()) +
                                   " pixels, the manifest says " + sizeText(w, h));
            const QString path = QString::fromStdString(out.file.string());
            if (mode == Mode::Write) {
                std::filesystem::create_directories(out.file.parent_path());
                // Quality -1 asks Qt for its default; the manifest's quality applies to JPEG
                // alone.
                if (!img.save(path, form == "jpg" ? "JPG" : "PNG", form == "jpg" ? quality : -1))
                    problems.push_back(shown + ": cannot be written");
                continue;
            }
            QImage committed(path);
            if (committed.isNull()) {
                problems.push_back(shown + ": missing");
                continue;
            }
            // Size is tested first, so a wrongly sized file gets one message. JPEG files are
            // checked for presence and size but not for pixels, as lossy compression changes them.
            if (committed.width() != w || committed.height() != h)
                problems.push_back(shown + ": " + sizeText(committed.width(), committed.height()) +
                                   " pixels, the manifest says " + sizeText(w, h));
            else if (form == "png" && !samePixels(committed, img))
                problems.push_back(shown + ": differs from its source (render again)");
        }
    }
    if (pictures)
        *pictures = count;
    return problems;
}

bool contactSheet(const std::filesystem::path& resources, const std::filesystem::path& png)
{
    const auto images = resources / "images";
    Json manifest;
    if (!readManifest(images, manifest, nullptr))
        return false;
    const auto& entries = manifest.value("images", Json::array());
    const double scale = manifest.value("scale", 2.0);
    const std::string suffix = "@" + std::to_string(static_cast<int>(scale)) + "x";
    // Cells of 96 x 96 points drawn at 1 pixel a point, pictures at their point size (shrunk to fit).
    constexpr int cell = 96, columns = 10, label = 12;
    // Rounds up to whole rows: 23 entries give (23 + 9) / 10 = 3.
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    QImage sheet(cell * columns * 2, (cell + label) * rows, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(8);
    p.setFont(font);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        const bool themed = e.value("lookup", "plain") != "plain";
        const int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
        for (int night = 0; night < 2; ++night) {
            // Night cells sit ten columns to the right of their day cells. Entry 23 has column 3
            // and row 2, so its night cell starts at x = 13 * 96 = 1248, y = 2 * 108 = 216.
            const int x = (night * columns + col) * cell, y = row * (cell + label);
            p.fillRect(QRect(x + 1, y + 1, cell - 2, cell - 2), night ? QColor(24, 24, 24) : QColor(232, 236, 240));
            // A plain picture has one file, drawn on both grounds; a "both" entry shows its themed
            // files.
            auto folder = themed ? images / (night ? "V2Night" : "V2Day") : images;
            QImage img(QString::fromStdString((folder / fileName(e, suffix)).string()));
            if (img.isNull()) {
                // A loud block marks a file that cannot be loaded, without making the sheet fail.
                p.fillRect(QRect(x + 8, y + 8, cell - 16, cell - 16), QColor(255, 0, 200));
                continue;
            }
            QSizeF pt(img.width() / scale, img.height() / scale);
            // Shrinks but never enlarges. A 200 x 100 point picture gets k = 90 / 200 = 0.45 and
            // is centred as 90 x 45.
            const double k = std::min(1.0, (cell - 6) / std::max(pt.width(), pt.height()));
            QRectF target(x + (cell - pt.width() * k) / 2, y + (cell - pt.height() * k) / 2, pt.width() * k, pt.height() * k);
            p.drawImage(target, img);
            if (!night) {
                p.setPen(QColor(60, 60, 60));
                p.drawText(QRect(x, y + cell, cell * 2, label), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::fromStdString(e.value("name", "")));
            }
        }
    }
    p.end();
    std::filesystem::create_directories(png.parent_path());
    return sheet.save(QString::fromStdString(png.string()), "PNG");
}

} // namespace imagebundle

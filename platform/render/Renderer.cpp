/*
 * Paints one view or the whole screen into a QImage and hands it out as a ui::Image, which can
 * then be written as a PNG. Both renderers make a canvas for the size and scale, set the painter
 * to work in points and leave the drawing to the shared painting code. The snapshot functions
 * chain rendering and writing.
 */
#include "platform/render/Renderer.h"

#include "platform/render/internal/Painter.h"
#include "platform/render/internal/PngFile.h"

#include "platform/foundation/FileIO.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QPainter>

namespace render {

namespace {

// Zero or a negative scale picks the main screen's.
double effectiveScale(double scale) { return scale > 0 ? scale : ui::Screen::main().scale(); }

// Afterwards drawing is in points: at scale 3, (10, 20) lands on pixel (30, 60).
void prepare(QPainter& p, double scale)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
}

} // namespace

ui::Image renderView(ui::View& view, double scale)
{
    scale = effectiveScale(scale);
    // Keeps the view alive should layout or drawing release its last owner; empty when no
    // shared_ptr owns it.
    auto keep = view.weak_from_this().lock();
    // Before the bounds are read, since layout may change them.
    view.layoutIfNeeded();
    const ui::Rect b = view.bounds();
    QImage canvas = detail::makeCanvas(b.size, scale);
    {
        // The painter must be gone before the canvas it draws on is moved out below.
        QPainter p(&canvas);
        prepare(p, scale);
        // Bounds need not start at zero: with an origin of (0, 120), content at y 120 lands on the
        // top row.
        p.translate(-b.x(), -b.y());
        detail::paintInPlace(p, view);
    }
    return ui::detail::imageFromQImage(std::move(canvas), scale);
}

ui::Image renderScreen(double scale)
{
    scale = effectiveScale(scale);
    QImage canvas = detail::makeScreenCanvas(ui::Screen::main().bounds().size, scale);
    {
        QPainter p(&canvas);
        prepare(p, scale);
        detail::paintScreen(p);
    }
    return ui::detail::imageFromQImage(std::move(canvas), scale);
}

bool writePNG(const ui::Image& image, const std::filesystem::path& path, std::string* error)
{
    if (!image) {
        if (error)
            *error = "no image to write";
        return false;
    }
    const std::string bytes = detail::encodePNG(ui::detail::qimage(image));
    // No bytes is how a failed encoding shows.
    if (bytes.empty()) {
        if (error)
            *error = "the image could not be encoded as PNG";
        return false;
    }
    // Whole but not synced: a snapshot is made again by running its script.
    if (!fnd::writeFileAtomically(path, bytes, 0644, fnd::WriteDurability::Whole)) {
        if (error)
            *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool snapshotView(ui::View& view, const std::filesystem::path& path, std::string* error)
{
    return writePNG(renderView(view), path, error);
}

bool snapshotScreen(const std::filesystem::path& path, std::string* error) { return writePNG(renderScreen(), path, error); }

} // namespace render

/*
 * Draws a panel over the screen that lists the registered screens, narrows the list as text is
 * typed and opens the chosen one. The registry is read when the panel is shown; after that,
 * painting, keys, clicks and scrolling each rebuild the filtered list from that snapshot. The
 * selection and the first visible row are therefore positions in the filtered list, not in the
 * snapshot, and must be reset or clamped when the filter changes. Painting also records how many
 * rows fit, which key handling relies on because it gets no screen rectangle.
 */
#include "platform/render/internal/ScreenList.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScreenOpener.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace render::detail {

namespace {

constexpr double kRowHeight = 28;
constexpr double kHeaderHeight = 56;
constexpr double kMargin = 12;

// Both the text of a row and the text the filter searches, so typing "xib" finds the interface
// files.
std::string label(const ui::StoryboardRegistry::ScreenEntry& entry)
{
    using Kind = ui::StoryboardRegistry::ScreenEntry::Kind;
    switch (entry.kind) {
    case Kind::Scene:
        return entry.storyboard + " / " + entry.name;
    case Kind::InterfaceFile:
        return entry.name + " (xib)";
    case Kind::CodeClass:
        return entry.name;
    }
    return entry.name;
}

} // namespace

void ScreenList::toggle()
{
    shown_ = !shown_;
    if (!shown_)
        return;
    // Read anew at each showing, so screens registered since the last one appear.
    entries_ = ui::StoryboardRegistry::shared().registeredScreens();
    filter_.clear();
    selected_ = 0;
    top_ = 0;
}

// Keeps the snapshot's order and ignores case for ASCII letters only. The result holds copies, so
// a caller's entry stays valid whatever happens to the members.
std::vector<ui::StoryboardRegistry::ScreenEntry> ScreenList::matches() const
{
    const std::string wanted = fnd::asciiLowercase(filter_);
    std::vector<ui::StoryboardRegistry::ScreenEntry> out;
    for (const auto& e : entries_)
        if (wanted.empty() || fnd::asciiLowercase(label(e)).find(wanted) != std::string::npos)
            out.push_back(e);
    return out;
}

ui::Rect ScreenList::panel(const ui::Rect& screen) const
{
    return {screen.x() + kMargin, screen.y() + 30, screen.width() - 2 * kMargin, screen.height() - 50};
}

// Counts whole rows only: a screen 667 high gives a panel of 617, less the header 561, and 561 /
// 28 makes 20 rows. At least 1, or keepSelectionShown would put the top row past the selection.
int ScreenList::visibleRows(const ui::Rect& screen) const
{
    return std::max(1, static_cast<int>((panel(screen).height() - kHeaderHeight) / kRowHeight));
}

// Moves the top row as little as possible: with 20 rows from 0, selecting 25 makes the top 6,
// showing 6 to 25. The inner max keeps the clamp bounds in order when nothing matches.
void ScreenList::keepSelectionShown(int rows)
{
    const int count = static_cast<int>(matches().size());
    selected_ = std::clamp(selected_, 0, std::max(0, count - 1));
    if (selected_ < top_)
        top_ = selected_;
    if (selected_ >= top_ + rows)
        top_ = selected_ - rows + 1;
    top_ = std::clamp(top_, 0, std::max(0, count - rows));
}

void ScreenList::paint(QPainter& p, const ui::Rect& screen) const
{
    if (!shown_)
        return;
    const auto list = matches();
    const ui::Rect box = panel(screen);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(ui::detail::qrect(screen), QColor(0, 0, 0, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(ui::detail::qrect(box), 8, 8);

    p.setFont(ui::detail::qfont(ui::Font::boldSystemFont(14)));
    p.setPen(QColor(30, 30, 30));
    QRectF head(box.x() + 10, box.y() + 6, box.width() - 20, 22);
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("打开界面 · 开发工具 (%1)").arg(static_cast<int>(list.size())));
    p.setFont(ui::detail::qfont(ui::Font::systemFont(13)));
    p.setPen(QColor(90, 90, 90));
    QRectF filterRect(box.x() + 10, box.y() + 28, box.width() - 20, 22);
    p.drawText(filterRect, Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("筛选：") + QString::fromStdString(filter_) + QStringLiteral("▏"));

    const int rows = visibleRows(screen);
    rowsShown_ = rows;
    for (int i = 0; i < rows && top_ + i < static_cast<int>(list.size()); ++i) {
        const int index = top_ + i;
        QRectF row(box.x() + 4, box.y() + kHeaderHeight + i * kRowHeight, box.width() - 8, kRowHeight);
        if (index == selected_) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 122, 255));
            p.drawRoundedRect(row, 4, 4);
        }
        p.setPen(index == selected_ ? QColor(Qt::white) : QColor(30, 30, 30));
        p.drawText(row.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(label(list[static_cast<std::size_t>(index)])));
    }
    p.restore();
}

// Only a scene passes its storyboard on. The panel closes first and stays closed when opening
// fails; the failure is just logged.
void ScreenList::open(const ui::StoryboardRegistry::ScreenEntry& entry)
{
    shown_ = false;
    using Kind = ui::StoryboardRegistry::ScreenEntry::Kind;
    std::string error;
    auto storyboard = entry.kind == Kind::Scene ? std::optional<std::string>(entry.storyboard) : std::nullopt;
    if (!ui::openRegisteredScreen(entry.name, storyboard, &error))
        fnd::logWarning("cannot open " + entry.name + ": " + error);
}

void ScreenList::key(QKeyEvent& e)
{
    const auto list = matches();
    switch (e.key()) {
    case Qt::Key_Escape:
    case Qt::Key_F3:
        shown_ = false;
        return;
    // The moves may leave the range; keepSelectionShown clamps them at the end, so the selection
    // stops at either end instead of wrapping.
    case Qt::Key_Up:
        --selected_;
        break;
    case Qt::Key_Down:
        ++selected_;
        break;
    case Qt::Key_PageUp:
        selected_ -= 10;
        break;
    case Qt::Key_PageDown:
        selected_ += 10;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected_ >= 0 && selected_ < static_cast<int>(list.size()))
            open(list[static_cast<std::size_t>(selected_)]);
        return;
    case Qt::Key_Backspace:
        if (!filter_.empty()) {
            // Drop one whole UTF-8 character.
            std::size_t cut = filter_.size() - 1;
            // Continuation bytes look like 10xxxxxx: for E7 AD 9B the cut steps back over 9B and
            // AD and stops at E7, removing all three.
            while (cut > 0 && (static_cast<unsigned char>(filter_[cut]) & 0xC0) == 0x80)
                --cut;
            filter_.erase(cut);
        }
        selected_ = 0;
        top_ = 0;
        break;
    default:
        // Keys without printable text, such as Tab or a lone modifier, leave the filter alone.
        if (!e.text().isEmpty() && e.text().at(0).isPrint()) {
            filter_ += e.text().toStdString();
            selected_ = 0;
            top_ = 0;
        }
        break;
    }
    keepSelectionShown(rowsShown_);
}

void ScreenList::click(ui::Point point, const ui::Rect& screen)
{
    const ui::Rect box = panel(screen);
    if (!box.contains(point)) {
        shown_ = false;
        return;
    }
    const double y = point.y - box.y() - kHeaderHeight;
    // Must precede the cast, which truncates toward zero and would turn a click just above the
    // rows into row 0.
    if (y < 0)
        return;
    const int index = top_ + static_cast<int>(y / kRowHeight);
    const auto list = matches();
    // The last test rejects the strip below the last whole row, where nothing is painted although
    // the list may go on.
    if (index >= 0 && index < static_cast<int>(list.size()) && static_cast<int>(y / kRowHeight) < visibleRows(screen))
        open(list[static_cast<std::size_t>(index)]);
}

void ScreenList::scroll(int rows)
{
    const int count = static_cast<int>(matches().size());
    top_ = std::clamp(top_ + rows, 0, std::max(0, count - 1));
    // Scrolling down drags the selection along: moving the top from 3 to 6 takes a selection of 4
    // to 6.
    selected_ = std::max(selected_, top_);
}

} // namespace render::detail

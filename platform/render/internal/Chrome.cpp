// What the system draws above the application: the status bar and the keyboard.

#include "platform/render/internal/Painter.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace render::detail {

using ui::Rect;

namespace {

// Callers pass only the horizontal part of `align`, as vertical centring is added here. The font
// and pen are put back afterwards, so a caller can go on drawing shapes with the pen it had set.
void drawTextAt(QPainter& p, const QString& text, const ui::Font& font, const QColor& color, const QRectF& rect,
                Qt::Alignment align)
{
    p.save();
    p.setFont(::ui::detail::qfont(font));
    p.setPen(color);
    p.drawText(rect, static_cast<int>(align | Qt::AlignVCenter), text);
    p.restore();
}

} // namespace

// Lays out from both ends: `x` runs rightwards past the dots, the carrier and the wheel, while the
// battery and its label are placed back from the right edge. The clock is centred on the screen
// regardless of either.
void paintStatusBar(QPainter& p, const Rect& screen)
{
    auto& app = ui::Application::shared();
    const QColor fg = app.statusBarStyle() == ui::StatusBarStyle::LightContent ? QColor(Qt::white) : QColor(Qt::black);
    const double h = 20;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Signal: five dots.
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    // Centres are 7 points apart and each dot is 5.5 wide, which leaves 1.5 between neighbours.
    // The last is centred at 37, so the carrier, starting at 44, clears it by 4.25.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(screen.x() + 9 + i * 7, h / 2), 2.75, 2.75);
    double x = screen.x() + 9 + 5 * 7;
    QFont carrierFont = ::ui::detail::qfont(ui::Font::systemFont(12));
    QFontMetricsF fm(carrierFont, ::ui::detail::measureDevice());
    const QString carrier = QStringLiteral("Plumgrove");
    drawTextAt(p, carrier, ui::Font::systemFont(12), fg, QRectF(x, 0, 120, h), Qt::AlignLeft);
    x += fm.horizontalAdvance(carrier) + 8;
    if (app.isNetworkActivityIndicatorVisible()) {
        // The spinning wheel, as a still picture.
        QPointF c(x + 6, h / 2);
        // Spokes are 45 degrees apart, from 2.5 to 5.5 points out. Opacity climbs from 0.25 for
        // the first to 1 for the last, which gives the wheel its tail.
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            QColor spoke = fg;
            spoke.setAlphaF(0.25f + 0.75f * static_cast<float>(i) / 7.f);
            p.setPen(QPen(spoke, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(std::cos(a) * 2.5, std::sin(a) * 2.5), c + QPointF(std::cos(a) * 5.5, std::sin(a) * 5.5));
        }
    }
    // The time, on the run loop's clock in the configured zone; shown again at the next minute.
    fnd::DateFormatter clock("HH:mm");
    const double now = fnd::RunLoop::main().now();
    // Each paint books the next one. At 125 seconds this gives (2 + 1) * 60 = 180; exactly on a
    // minute, at 120, it still gives 180, so the frame asked for lies ahead of now.
    fnd::RunLoop::main().requestFrameAt((std::floor(now / 60) + 1) * 60);
    drawTextAt(p, QString::fromStdString(clock.string(now)), ui::Font::boldSystemFont(12), fg,
               QRectF(screen.x(), 0, screen.width(), h), Qt::AlignHCenter);
    // Battery: full.
    double bx = screen.maxX() - 6 - 25;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(fg, 1));
    p.drawRoundedRect(QRectF(bx, 5.5, 22, 9), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    p.drawRoundedRect(QRectF(bx + 2, 7.5, 18, 5), 1, 1);
    p.drawRect(QRectF(bx + 22.5, 8.5, 1.5, 3));
    // The box ends at bx - 4, so the right-aligned label keeps 4 points from the battery whatever
    // its width.
    drawTextAt(p, QStringLiteral("100%"), ui::Font::systemFont(12), fg, QRectF(bx - 60, 0, 56, h), Qt::AlignRight);
    p.restore();
}

// Covers the same 20-point strip as the status bar, so it has to be painted after it to be seen.
// Paints nothing while no banner is set.
void paintOpenedBanner(QPainter& p, const Rect& screen)
{
    auto banner = ui::Application::shared().openedBanner();
    if (!banner)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30, 235));
    p.drawRect(QRectF(screen.x(), 0, screen.width(), 20));
    const ui::Font font = ui::Font::systemFont(12);
    QFontMetricsF fm(::ui::detail::qfont(font), ::ui::detail::measureDevice());
    // The text is cut to the width it is then drawn in, 8 points in from each side. Eliding in the
    // middle keeps both the start and the end readable.
    const QString text = fm.elidedText(QString::fromStdString(*banner), Qt::ElideMiddle, screen.width() - 16);
    drawTextAt(p, text, font, Qt::white, QRectF(screen.x() + 8, 0, screen.width() - 16, 20), Qt::AlignHCenter);
    p.restore();
}

// One mode for the whole process, handed out by reference: a change made through it shows in the
// next key layout and paint.
KeyboardMode& keyboardMode()
{
    static KeyboardMode mode;
    return mode;
}

namespace {

// Null when there is no first responder or it has no text traits. The pointer is borrowed, so
// fetch it again rather than keep it.
const ui::TextInputTraits* editedTraits()
{
    return dynamic_cast<const ui::TextInputTraits*>(ui::Responder::firstResponder().get());
}

const char* returnKeyLabel(ui::ReturnKeyType type)
{
    using R = ui::ReturnKeyType;
    switch (type) {
    case R::Default:
        break;
    case R::Go:
        return "Go";
    case R::Google:
        return "Google";
    case R::Join:
        return "Join";
    case R::Next:
        return "Next";
    case R::Route:
        return "Route";
    case R::Search:
        return "Search";
    case R::Send:
        return "Send";
    case R::Yahoo:
        return "Yahoo";
    case R::Done:
        return "Done";
    case R::EmergencyCall:
        return "Emergency Call";
    }
    // paintKeyboard compares the key's text with this exact word to tell a plain return key from a
    // named one; change both together.
    return "return";
}

// Three columns of four rows: the digits, then the extra key of the type
// (none, "." or "+"), 0 and delete.
std::vector<KeyboardKey> padKeys(ui::Size size, ui::KeyboardType type)
{
    using Kind = KeyboardKey::Kind;
    const double margin = 3, gap = 6;
    // For 320 x 216 a key is (320 - 6 - 12) / 3 = 100.67 wide and (216 - 6 - 18) / 4 = 48 high.
    const double w = (size.width - 2 * margin - 2 * gap) / 3, h = (size.height - 2 * margin - 3 * gap) / 4;
    std::vector<KeyboardKey> keys;
    auto at = [&](int row, int column) {
        return ui::Rect{margin + column * (w + gap), margin + row * (h + gap), w, h};
    };
    // Digit 6 gives row 5 / 3 = 1 and column 5 % 3 = 2, the right end of the second row.
    for (int digit = 1; digit <= 9; ++digit)
        keys.push_back({Kind::Character, std::to_string(digit), at((digit - 1) / 3, (digit - 1) % 3)});
    if (type == ui::KeyboardType::DecimalPad)
        keys.push_back({Kind::Character, ".", at(3, 0)});
    else if (type == ui::KeyboardType::PhonePad)
        keys.push_back({Kind::Character, "+", at(3, 0)});
    keys.push_back({Kind::Character, "0", at(3, 1)});
    keys.push_back({Kind::Backspace, "\u232b", at(3, 2)});
    return keys;
}

std::vector<KeyboardKey> keyboardKeys(ui::Size size, bool numbers, const char* returnLabel)
{
    using Kind = KeyboardKey::Kind;
    // Row height is fixed and the gaps take up the rest, so the height must exceed 168. At 216 the
    // gap is 12: rows start at 9, 63, 117 and 171, leaving 3 points below the last.
    const double margin = 3, gap = 6, rowH = 42, rowGap = (size.height - 4 * rowH) / 4;
    // Ten keys and nine gaps fill a row between the margins: (320 - 6 - 54) / 10 = 26 at width
    // 320.
    const double unit = (size.width - 2 * margin - 9 * gap) / 10;
    std::vector<KeyboardKey> keys;
    auto rowY = [&](int row) { return rowGap * 0.75 + row * (rowH + rowGap); };
    // `chars` must not be empty, as the unsigned size() - 1 would wrap. Nine letters at width 320
    // take 9 * 26 + 8 * 6 = 282, so the row starts at 19.
    auto centredRow = [&](const std::u16string& chars, int row) {
        double width = static_cast<double>(chars.size()) * unit + static_cast<double>(chars.size() - 1) * gap;
        double x = (size.width - width) / 2;
        for (char16_t ch : chars) {
            keys.push_back({Kind::Character, QString(QChar(ch)).toStdString(), {x, rowY(row), unit, rowH}});
            x += unit + gap;
        }
    };
    centredRow(numbers ? u"1234567890" : u"qwertyuiop", 0);
    centredRow(numbers ? u"-/:;()$&@\"" : u"asdfghjkl", 1);
    const double wide = unit * 1.35;
    if (numbers)
        centredRow(u".,?!'", 2);
    else {
        keys.push_back({Kind::Shift, "\u21e7", {margin, rowY(2), wide, rowH}});
        centredRow(u"zxcvbnm", 2);
    }
    keys.push_back({Kind::Backspace, "\u232b", {size.width - margin - wide, rowY(2), wide, rowH}});
    const double side = unit * 2 + gap;
    keys.push_back({Kind::Numbers, numbers ? "ABC" : "123", {margin, rowY(3), side, rowH}});
    keys.push_back({Kind::Return, returnLabel, {size.width - margin - side, rowY(3), side, rowH}});
    double spaceX = margin + side + gap;
    // Equal side keys let one subtraction serve both ends: at width 320 the space key starts at 67
    // and is 186 wide, ending 6 points before Return.
    keys.push_back({Kind::Space, "space", {spaceX, rowY(3), size.width - 2 * spaceX, rowH}});
    return keys;
}

} // namespace

// Built afresh on each call from the first responder's traits and the shared mode, in coordinates
// local to the keyboard. The pads ignore the mode.
std::vector<KeyboardKey> currentKeyboardKeys(ui::Size size)
{
    const auto* traits = editedTraits();
    const auto type = traits ? traits->keyboardType() : ui::KeyboardType::Default;
    if (type == ui::KeyboardType::NumberPad || type == ui::KeyboardType::PhonePad ||
        type == ui::KeyboardType::DecimalPad)
        return padKeys(size, type);
    return keyboardKeys(size, keyboardMode().numbers,
                        returnKeyLabel(traits ? traits->returnKeyType() : ui::ReturnKeyType::Default));
}

void paintKeyboard(QPainter& p, const Rect& frame)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(::ui::detail::qrect(frame), QColor(209, 212, 217));
    const KeyboardMode& mode = keyboardMode();
    for (const auto& key : currentKeyboardKeys(frame.size)) {
        QRectF r = ::ui::detail::qrect(key.frame.offsetBy(frame.x(), frame.y()));
        bool special = key.kind != KeyboardKey::Kind::Character && key.kind != KeyboardKey::Kind::Space;
        QColor face = special ? QColor(172, 179, 190) : QColor(Qt::white);
        QColor ink = Qt::black;
        if (key.kind == KeyboardKey::Kind::Shift && mode.shift)
            face = Qt::white;
        // A named return key is the blue action key.
        if (key.kind == KeyboardKey::Kind::Return && key.text != "return") {
            face = QColor(0, 122, 255);
            ink = Qt::white;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(136, 138, 142));
        // The darker shape goes first, one point lower, so that the face drawn over it leaves only
        // a thin lower edge showing.
        p.drawRoundedRect(r.translated(0, 1), 5, 5);
        p.setBrush(face);
        p.drawRoundedRect(r, 5, 5);
        QString label = QString::fromStdString(key.text);
        // Shift alters only the painted label: key.text stays lower case.
        if (key.kind == KeyboardKey::Kind::Character && mode.shift)
            label = label.toUpper();
        double size = key.kind == KeyboardKey::Kind::Character ? 22 : 15;
        p.setFont(::ui::detail::qfont(ui::Font::systemFont(size)));
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, label);
    }
    p.restore();
}

} // namespace render::detail

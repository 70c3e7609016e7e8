#pragma once

// A laid-out HTML document painted through ui::GraphicsContext; internal to
// kit::WebView. The engine's headers stay inside HtmlPage.cpp.

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class GraphicsContext;
}

namespace kit::detail {

// An absolute http or https address made from `address` (relative to `base`
// when there is one), or "" when that gives anything else.
std::string resolveWebAddress(const std::string& base, const std::string& address);

// Where a long page may be cut for its first screen to be laid out alone:
// just past the end tag of a block outside any table, at least `bytes` into
// its body, leaving at least `bytes` after it, with no style sheet or base
// address further on. npos where there is no such place.
std::size_t firstScreenCut(std::string_view html, std::size_t bytes);

// What one page may cost the engine: its bytes (as UTF-8), its elements
// (start tags, and formatting elements the parser opens again), the pieces of its text (see below), its elements times the
// selectors of its style sheets, and how deep each of its elements lies
// (those made again too), and each piece of text (counting an eighth), as
// Nesting counts levels (HtmlNesting.h), summed: the engine looks styles up
// through the levels above.
struct PageBounds {
    std::size_t bytes = 0;
    std::size_t elements = 0;
    std::size_t words = 0;
    std::size_t styleMatches = 0;
    std::size_t ancestors = 0;
};

// Where a page past `bounds` is cut for its first part to show alone: just
// past the end tag of the last block outside any table where the part before
// lies within them; 0 when it has no such place, npos when the page lies
// within them whole.
std::size_t boundedCut(std::string_view html, const PageBounds& bounds);

// A text's pieces as the page's elements take them, in order, each a space
// or a word; `asTheEngine`: split by the engine's own code (tests).
struct TextPiece {
    bool space = false;
    std::string text;
    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};
std::vector<TextPiece> splitTextForTesting(const std::string& text, bool asTheEngine);

class HtmlPage {
public:
    struct Hooks {
        // A picture the page shows, as an absolute http(s) address; asked once each.
        std::function<void(const std::string& url)> wantsPicture;
        // A tapped link as the page wrote it, resolved against the base when it can be.
        std::function<void(const std::string& url)> linkTapped;
    };

    HtmlPage(const std::string& utf8, std::string baseURL, Hooks hooks);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // How deep tables (and table cells, which make tables of their own) nest
    // once the page's styles apply. The layout's time doubles with each level.
    int tableNesting() const;
    // Lays the document out for a viewport of `width` x `height` points.
    void layout(double width, double height);
    double height() const;
    double bodyOffsetHeight() const;
    const std::string& title() const;
    const std::string& baseURL() const;
    // Draws what shows of the page. Given `backdrop`, the opaque colour the
    // page lies on, what it paints is kept in bands of whole device pixels
    // that later frames copy, until its layout, a picture or the scale changes.
    void draw(ui::GraphicsContext& context, std::optional<ui::Color> backdrop = std::nullopt);
    // A tap at a point of the document (its links report through the hook).
    void tap(ui::Point point);
    // A picture arrived, or a null image: it will not come, and its box is
    // `size` points (0 x 0: it takes no room; where the page sets neither
    // side, no wider than the room the layout gives it, of the same ratio),
    // covered by the failed-picture look (ui::drawFailedPicture). True when
    // its box changed: lay out again after.
    bool setPicture(const std::string& url, const ui::Image& image, ui::Size size = {});
    // Lets a picture's decode go: its box stays, empty once the page is
    // painted afresh there, until the picture is set again.
    void releasePicture(const std::string& url);
    // The largest box, in points, the layout at its width gives the
    // picture's elements: the sides their styles set; 0 x 0 where it is
    // drawn at its own size (or is no element's, or before any layout).
    ui::Size pictureBox(const std::string& url) const;
    // Where each picture element lies in the document at the last layout,
    // in points (none before any layout).
    struct PicturePlace {
        std::string url;
        double top = 0, bottom = 0;
    };
    std::vector<PicturePlace> picturePlaces() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace kit::detail

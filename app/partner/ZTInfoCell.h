#pragma once

// What the rows of a game's page share: the record they show (held weakly:
// the page keeps it), the 20-point captions and 14-point texts that the
// page's row heights assume, the record's colours and the "尚未更新" fallback.

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Label;
}

struct ZTGameInfo;

class ZTInfoCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kNotUpdated = "尚未更新";
    static constexpr double kCaptionFontSize = 20;
    static constexpr double kTextFontSize = 14;
    // Left and right of every text; rows are W - 2 x kMargin wide inside.
    static constexpr double kMargin = 10;
    // Above the caption and below the last text.
    static constexpr double kTopSpace = 10;
    static constexpr double kBottomSpace = 10;
    // Between a caption and what follows it.
    static constexpr double kGap = 8;

    ZTInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTInfoCell"; }

    // Stores the record weakly and fills the row; none fills it as a record
    // without any field would.
    void setGameinfo(const std::shared_ptr<ZTGameInfo>& gameinfo);
    std::shared_ptr<ZTGameInfo> gameinfo() const { return gameinfo_.lock(); }

    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    // ---- shared measures and helpers
    static ui::Font captionFont() { return ui::Font::systemFont(kCaptionFontSize); }
    static ui::Font textFont() { return ui::Font::systemFont(kTextFontSize); }
    // W, the main screen's width, and T = W - 20, the width of a text.
    static double screenWidth();
    static double textWidth() { return screenWidth() - 2 * kMargin; }
    // The height of a 14-point text wrapped at `width` (T by default); 0 for none or "".
    static double textHeight(const std::optional<std::string>& text, double width = textWidth());
    // The field, or "尚未更新" when it is missing or empty.
    static std::string orNotUpdated(const std::optional<std::string>& text);
    // A record colour: six hexadecimal digits at alpha 1 (black for none).
    static ui::Color colour(const std::optional<std::string>& hex);
    static std::shared_ptr<ui::Label> makeLabel(const ui::Font& font, std::string identifier);
    // Where "尚未更新" stands in for an empty field: on the caption's line,
    // after its text. The row heights measure the field itself, so a row
    // without it has no line of its own for the stand-in.
    static ui::Rect besideCaption(const ui::Label& caption);

protected:
    // Fills the row from the record (null before the page's answer).
    virtual void fill(const ZTGameInfo* gameinfo) = 0;
    // A thin line in the record's line colour along the bottom of the row.
    void addLineView();
    void layoutLineView();

private:
    std::weak_ptr<ZTGameInfo> gameinfo_;
    std::shared_ptr<ui::View> lineView_;
};

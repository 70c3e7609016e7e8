#pragma once

// The layout of a row of word buttons: the words wrap left to right in rows
// 24 high, with one gap g = 12/640 of the screen's height as margin and
// spacing.

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

struct ZTKeyWordEntity;

class ZTGoodsSearchHotWordCellFrame {
public:
    static constexpr double kWordHeight = 24;
    static constexpr double kFontSize = 14;
    // Added to a word's text width.
    static constexpr double kWordPadding = 20;

    // Keeps the words and lays them out.
    void setKeywords(std::vector<std::shared_ptr<ZTKeyWordEntity>> keywords);
    const std::vector<std::shared_ptr<ZTKeyWordEntity>>& keywords() const { return keywords_; }

    std::vector<ui::Rect> wordRects;
    double cellHeight = 0;

private:
    std::vector<std::shared_ptr<ZTKeyWordEntity>> keywords_;
};

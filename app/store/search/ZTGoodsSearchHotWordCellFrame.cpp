#include "app/store/search/ZTGoodsSearchHotWordCellFrame.h"

#include "app/service/entity/ZTKeyWordEntity.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

void ZTGoodsSearchHotWordCellFrame::setKeywords(std::vector<std::shared_ptr<ZTKeyWordEntity>> keywords)
{
    keywords_ = std::move(keywords);
    wordRects.clear();
    wordRects.reserve(keywords_.size());
    const auto app = ui::Screen::main().applicationFrame();
    const double W = app.width();
    const double g = static_cast<float>(12 * app.height() / 640);
    const ui::Font font = ui::Font::systemFont(kFontSize);

    double end = g;
    double y = 0;
    for (const auto& keyword : keywords_) {
        const std::string text = keyword ? keyword->object_id.value_or("") : std::string();
        const double u = ui::measureText(text, font).width + kWordPadding;
        end += g + u;
        // A word that would pass the right margin opens the next row; so does
        // a first word too wide for the first row, leaving that row empty.
        if (end > W - 2 * g) {
            end = g + g + u;
            y += g + kWordHeight;
        }
        wordRects.push_back({end - u - g, y, u, kWordHeight});
    }
    cellHeight = g + y + kWordHeight;
}

/*
 * Lays out category buttons once and strokes the grid lines between them. setCategorys stores the
 * list and builds one button per entry, tagged with its index; a tap hands that button to
 * showListForSelect, which uses the tag to find the category and pushes its goods list. The parent
 * is held weakly and looked up at the tap, so a parent that is gone makes the tap do nothing.
 * Layout and drawing use separate numbers, both scaled by the screen's shorter side over 375, and
 * have to be changed together.
 */
#include "app/store/ZTStoreCellCategory.h"

#include "app/service/entity/ZTStoreCategoryEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/lists/ZTGoodsListVC.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr ui::Color kLineColor = ui::Color::rgb(239, 239, 239);
constexpr double kLineWidth = 0.8;

// Taking the smaller side gives the same scale in portrait and landscape.
double shorterSide()
{
    const auto screen = ui::Screen::main().bounds();
    return std::min(screen.width(), screen.height());
}

// A missing key and a value that is not a string both give empty text, so get never throws on a
// wrong type.
std::string textOf(const fnd::Json& entry, const char* key)
{
    const auto value = entry.find(key);
    return value != entry.end() && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace

// Reads and parses the resource anew on each call, and createUI calls it per category. A missing,
// unreadable or malformed file gives none, as does an unknown id.
std::optional<ZTStoreCellCategory::Icons> ZTStoreCellCategory::iconsFor(std::string_view categoryId)
{
    const auto path = fnd::Bundle::main().pathForResource(kIconsResource, "json");
    const auto text = path ? fnd::readFile(*path) : std::nullopt;
    std::optional<fnd::Json> icons;
    if (!text || !fnd::parseJson(*text, icons) || !icons || !icons->is_object())
        return std::nullopt;
    std::optional<Icons> found;
    // Every entry of the id counts; a later one wins.
    for (const auto& [key, entry] : icons->items())
        if (entry.is_object() && textOf(entry, "Id") == categoryId)
            found = Icons{textOf(entry, "Normal"), textOf(entry, "Highlighted")};
    return found;
}

ZTStoreCellCategory::ZTStoreCellCategory() { setBackgroundColor(ui::Color::white()); }

void ZTStoreCellCategory::setCategorys(std::vector<std::shared_ptr<ZTStoreCategoryEntity>> categorys)
{
    // A list that comes after the build is dropped, even if it differs; an empty one leaves built_
    // false, so a later list can still build.
    if (built_)
        return;
    categorys_ = std::move(categorys);
    createUI();
}

void ZTStoreCellCategory::createUI()
{
    if (categorys_.empty() || built_)
        return;
    setNeedsDisplay();
    built_ = true;
    const double S = shorterSide();
    const float w = static_cast<float>(S * 106 / 375);
    const float h = static_cast<float>(S * 44 / 375);
    auto self = sharedAs<ZTStoreCellCategory>();
    for (std::size_t j = 0; j < categorys_.size(); ++j) {
        const auto row = static_cast<double>(j / 3);
        // One point separates neighbours, and one lies above the first row. With S = 375, j = 4 is
        // row 1, column 1: x = 106 + 1 = 107 and y = 44 + 2 = 46.
        auto button = ui::Button::make(ui::Rect{(w + 1) * static_cast<double>(j % 3), h * row + (row + 1), w, h});
        button->setBackgroundColor(ui::Color::clear());
        const auto& category = categorys_[j];
        button->setTitle(category ? category->name : std::nullopt, ui::ControlState::Normal);
        button->setTitleColor(ui::Color{0.2, 0.2, 0.2, 1}, ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(14));
        button->setTag(static_cast<int>(j));
        if (category && category->id)
            if (const auto icons = iconsFor(*category->id)) {
                button->setImage(ZTCommonMethod::imageNamed(icons->normal), ui::ControlState::Normal);
                button->setImage(ZTCommonMethod::imageNamed(icons->highlighted), ui::ControlState::Highlighted);
            }
        button->setImageEdgeInsets({0, -10, 0, 0});
        button->setTitleEdgeInsets({0, 0, 0, 0});
        button->addTarget(self, &ZTStoreCellCategory::showListForSelect, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
}

void ZTStoreCellCategory::draw(ui::GraphicsContext& context, const ui::Rect& rect)
{
    ui::View::draw(context, rect);
    if (categorys_.empty())
        return;
    const double S = shorterSide();
    const double width = 320 * S / 375;
    context.setStrokeColor(kLineColor);
    context.setLineWidth(kLineWidth);
    context.strokeLine({0, 0}, {width, 0});
    context.strokeLine({0, 45 * S / 375}, {width, 45 * S / 375});
    // With S = 375 the verticals fall at 106.67 and 213.33, inside the one-point gaps between the
    // columns.
    context.strokeLine({width / 3, 0}, {width / 3, 90 * S / 375});
    context.strokeLine({2 * width / 3, 0}, {2 * width / 3, 90 * S / 375});
}

void ZTStoreCellCategory::showListForSelect(ui::Button& button)
{
    // A negative tag turns into a huge index here, which the range check below rejects.
    const auto index = static_cast<std::size_t>(button.tag());
    auto parent = parentVC_.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav || index >= categorys_.size())
        return;
    auto list = std::make_shared<ZTGoodsListVC>();
    list->setCategory(categorys_[index]);
    nav->pushViewController(list, true);
}

#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZTStoreCategoryEntity;
namespace ui {
class Button;
class ViewController;
} // namespace ui

// The grid of store categories, three to a row, each with its bundled icon;
// a button opens the category's goods list on the parent screen's stack.
// Built once, from the first list that is not empty.
class ZTStoreCellCategory : public ui::View {
public:
    // The bundle's {key: {"Id", "Normal", "Highlighted"}} of the category icons.
    static constexpr std::string_view kIconsResource = "StoreCategory";
    struct Icons {
        std::string normal;
        std::string highlighted;
    };
    // The icon names of the category id; none when the bundle lists none.
    static std::optional<Icons> iconsFor(std::string_view categoryId);

    ZTStoreCellCategory();
    static std::shared_ptr<ZTStoreCellCategory> make() { return std::make_shared<ZTStoreCellCategory>(); }
    const char* className() const override { return "ZTStoreCellCategory"; }

    void setCategorys(std::vector<std::shared_ptr<ZTStoreCategoryEntity>> categorys);
    const std::vector<std::shared_ptr<ZTStoreCategoryEntity>>& categorys() const { return categorys_; }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void showListForSelect(ui::Button& button);
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override;
    bool hasCustomDrawing() const override { return true; }

private:
    void createUI();

    std::vector<std::shared_ptr<ZTStoreCategoryEntity>> categorys_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    bool built_ = false;
};

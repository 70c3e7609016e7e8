#pragma once

#include "app/shell/kit/ZTShareItem.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

// The panel of share platforms in the share sheet: Twitter (full edition
// only), SMS, e-mail and copy link, four tiles to a row.
class ZTShareView : public ui::View {
public:
    static constexpr double kItemWidth = 60;
    static constexpr double kIconWidth = 50;
    static constexpr double kRowGap = 10;
    static constexpr int kPerRow = 4;

    // Builds the items and the content size for the application frame's width.
    static std::shared_ptr<ZTShareView> init();
    const char* className() const override { return "ZTShareView"; }

    ui::Size contentSize() const { return contentSize_; }
    const std::vector<ZTShareItem::ItemDic>& items() const { return items_; }
    const std::vector<std::shared_ptr<ZTShareItem>>& itemViews() const { return itemViews_; }

    // Gives every tile a one-tap, one-finger recognizer calling `action` of `target`.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(ui::TapGestureRecognizer&))
    {
        for (const auto& item : itemViews_) {
            auto tap = std::make_shared<ui::TapGestureRecognizer>();
            tap->numberOfTapsRequired = 1;
            tap->numberOfTouchesRequired = 1;
            tap->addTarget(target, action);
            item->addGestureRecognizer(tap);
        }
    }

private:
    void build();

    std::vector<ZTShareItem::ItemDic> items_;
    std::vector<std::shared_ptr<ZTShareItem>> itemViews_;
    ui::Size contentSize_;
};

#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ui {
class Label;
}

struct ZTInnerOrderEntity;

// The card's foot line, 30 points high: "共计：" and the total at the right,
// over a hairline (inset above an action bar, full width otherwise).
class ZTPurchasedFootDockView : public ui::View {
public:
    static constexpr std::string_view kCaption = "共计：";
    static constexpr double kTotalFontSize = 14;
    static constexpr double kCaptionFontSize = 12;

    // The own store's total is the server's amount to pay; another
    // platform's is the sum of its lines, in fen.
    static std::int64_t totalFen(const ZTInnerOrderEntity& order);

    ZTPurchasedFootDockView();
    const char* className() const override { return "ZTPurchasedFootDockView"; }

    // Held weakly (the list owns the order).
    void setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order);
    std::shared_ptr<ZTInnerOrderEntity> orderEntity() const { return orderEntity_.lock(); }

    const std::shared_ptr<ui::Label>& totalLabel() const { return totalLabel_; }
    const std::shared_ptr<ui::Label>& captionLabel() const { return captionLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    std::weak_ptr<ZTInnerOrderEntity> orderEntity_;
    std::shared_ptr<ui::Label> totalLabel_;
    std::shared_ptr<ui::Label> captionLabel_;
    std::shared_ptr<ui::View> lineView_;
};

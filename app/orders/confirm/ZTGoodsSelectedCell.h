#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
class ViewController;
} // namespace ui

struct ZTDeliverEntity;
struct ZTOrderDetailEntity;

// One row of the confirmation's goods section, of one of three kinds: a goods
// line (picture, name, style and quantity, the style's price), the delivery
// option, or the field of the member's message to the seller. Each setter lays
// the row out for its kind completely, so a reused row shows nothing of the
// kind it had before.
class ZTGoodsSelectedCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    static constexpr int kGoodsLine = 0;
    static constexpr int kDeliver = 1;
    static constexpr int kMessage = 2;

    static constexpr std::string_view kReuseIdentifier = "selectedCell";
    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";
    static constexpr std::string_view kArrowImage = "zt_user_arrow";
    static constexpr std::string_view kDeliverTitle = "配送方式";
    static constexpr std::string_view kMessagePlaceholder = "给卖家留言：";
    // Posted with the message as it will read (std::string) at every change.
    static constexpr std::string_view kUserLeaveMessageNotification = "userLeaveMessage";
    // Observed: gives up the keyboard.
    static constexpr std::string_view kTapMethodNotification = "tapMethod";
    static constexpr double kFontSize = 14;
    static constexpr double kImageSide = 55;

    ZTGoodsSelectedCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTGoodsSelectedCell"; }

    // 67, 44 and 55 for the three kinds, 0 for any other.
    static double cellHeight(int viewStyle);

    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    void setViewStyle(int viewStyle);
    int viewStyle() const { return viewStyle_; }
    void setDetailEntity(std::shared_ptr<ZTOrderDetailEntity> detail);
    void setDeliver(std::shared_ptr<ZTDeliverEntity> deliver);
    // Shown only while the field is empty, so what the member typed stays.
    void setMessage(std::optional<std::string> message);

    const std::shared_ptr<ui::ImageView>& goodsImageView() const { return goodsImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& deliverTitleLabel() const { return deliverTitleLabel_; }
    const std::shared_ptr<ui::Label>& deliverNameLabel() const { return deliverNameLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<ui::TextField>& messageField() const { return messageField_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

    // The message field's delegate.
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void build();
    void layout();
    void layoutGoodsLine();
    void layoutDeliver();
    void layoutMessage();
    static void postMessage(const std::string& text);

    bool built_ = false;
    int viewStyle_ = -1;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ZTOrderDetailEntity> detailEntity_;
    std::shared_ptr<ZTDeliverEntity> deliver_;
    std::optional<std::string> message_;

    std::shared_ptr<ui::ImageView> goodsImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> styleLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> deliverTitleLabel_;
    std::shared_ptr<ui::Label> deliverNameLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
    std::shared_ptr<ui::TextField> messageField_;
    std::shared_ptr<ui::View> bottomLine_;
    fnd::Observer tapObserver_;
};

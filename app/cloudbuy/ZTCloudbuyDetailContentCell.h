#pragma once

// The first row of an issue's detail while it sells or counts down to the
// draw: the goods' picture with the price badge, the title, the share bar and
// its counts; counting down, the orange count-down bar across the top;
// selling, the start or closing time, the per-member limit, the share count
// with - and +, the money and the buy button, which books the shares and
// opens the pay screen for them.
//
// The record and the parent screen are held weakly. The share count belongs
// to the row and survives every layout, so the member's count stays across
// reloads and issues.

#include "app/cloudbuy/ZTCloudbuyCountDown.h"
#include "app/cloudbuy/ZTCloudbuyOrdering.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTCloudbuyDetailEntity;
struct ZTCloudbuyEntity;
class ZTCloudbuyProgressView;
namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ZTCloudbuyDetailContentCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    static constexpr std::string_view kReuseIdentifier = "infoCell";
    // Posted (no object) when the draw count-down reaches zero.
    static constexpr std::string_view kReloadCloudbuyResultNotification = "reloadCloudbuyResult";
    static constexpr double kSellingHeight = 205;
    static constexpr double kCountingHeight = 165;
    static constexpr double kIconSize = 102;
    static constexpr double kCountDownHeight = 46;
    static constexpr std::string_view kCountDownPrefix = "揭晓倒计时 ";
    static constexpr std::string_view kBuyTitle = "一元云购";
    static constexpr std::string_view kNotStartedTitle = "即将开始";
    static constexpr std::string_view kWaitText = ZTCloudbuyOrdering::kWaitText;
    static constexpr std::string_view kTooFewText = "购买份数不得小于1";
    static constexpr std::string_view kTooManyText = "购买份数不得超过剩余份数";
    static constexpr std::string_view kBuyFailedText = ZTCloudbuyOrdering::kBuyFailedText;
    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";
    static constexpr std::string_view kPriceImage = "zt_cloudbuy_price_bg.png";

    explicit ZTCloudbuyDetailContentCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTCloudbuyDetailContentCell> make(
        std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTCloudbuyDetailContentCell"; }

    // Lays the row out for another record's issue; the record held again changes nothing.
    void setCloudbuyeDetailEntity(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail);
    std::shared_ptr<ZTCloudbuyDetailEntity> cloudbuyeDetailEntity() const { return detail_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    std::int32_t buy_copies() const { return buy_copies_; }
    // Buying is open: selling, a share still free, and started.
    bool isAllownTap() const;

    // ---- the draw count-down
    void startCountDownWithNumber(int seconds);
    void countDownMethod();
    static std::string showContentWithNumber(int hundredths) { return ZTCloudbuyCountDown::showContentWithNumber(hundredths); }
    bool isCountingDown() const { return countDown_.isRunning(); }
    int countNumber() const { return countDown_.countNumber(); }

    // ---- the share count and buying (the controls' actions)
    void reduceCopiesMethod();
    void addCopiesMethod();
    void resetMoneyLabel(std::int32_t copies);
    void createCloudbuyOrder();
    void hiddenKeyboard();

    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;

    // ---- views
    const std::shared_ptr<ui::Label>& countDownLabel() const { return countDownLabel_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::ImageView>& priceBgView() const { return priceBgView_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& goodsNameLabel() const { return goodsNameLabel_; }
    const std::shared_ptr<ZTCloudbuyProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& readybuyNumber() const { return readybuyNumber_; }
    const std::shared_ptr<ui::Label>& readybuyTitle() const { return readybuyTitle_; }
    const std::shared_ptr<ui::Label>& allbuyNumber() const { return allbuyNumber_; }
    const std::shared_ptr<ui::Label>& allbuyTitle() const { return allbuyTitle_; }
    const std::shared_ptr<ui::Label>& retainbuyNumber() const { return retainbuyNumber_; }
    const std::shared_ptr<ui::Label>& retainbuyTitle() const { return retainbuyTitle_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Label>& deadlineLabel() const { return deadlineLabel_; }
    const std::shared_ptr<ui::Label>& numberLimitLabel() const { return numberLimitLabel_; }
    const std::shared_ptr<ui::Button>& reducebutton() const { return reducebutton_; }
    const std::shared_ptr<ui::TextField>& numberField() const { return numberField_; }
    const std::shared_ptr<ui::Button>& addbutton() const { return addbutton_; }
    const std::shared_ptr<ui::Label>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<ui::Button>& buybutton() const { return buybutton_; }

private:
    void createUI();
    void resetContentViewWithStatus(std::int32_t status);
    void layoutIssue(const ZTCloudbuyEntity& issue, std::int32_t status);
    void layoutSelling(const ZTCloudbuyEntity& issue, double width);
    std::shared_ptr<ZTCloudbuyEntity> issue() const;

    std::weak_ptr<ZTCloudbuyDetailEntity> detail_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::int32_t buy_copies_ = 1;
    ZTCloudbuyCountDown countDown_;
    // The issue and status the count-down was started for.
    std::optional<std::string> countedIssue_;
    fnd::Observer keyboardObserver_;

    std::shared_ptr<ui::Label> countDownLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::ImageView> priceBgView_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> goodsNameLabel_;
    std::shared_ptr<ZTCloudbuyProgressView> progressView_;
    std::shared_ptr<ui::Label> readybuyNumber_;
    std::shared_ptr<ui::Label> readybuyTitle_;
    std::shared_ptr<ui::Label> allbuyNumber_;
    std::shared_ptr<ui::Label> allbuyTitle_;
    std::shared_ptr<ui::Label> retainbuyNumber_;
    std::shared_ptr<ui::Label> retainbuyTitle_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Label> deadlineLabel_;
    std::shared_ptr<ui::Label> numberLimitLabel_;
    std::shared_ptr<ui::Button> reducebutton_;
    std::shared_ptr<ui::TextField> numberField_;
    std::shared_ptr<ui::Button> addbutton_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::shared_ptr<ui::Button> buybutton_;
};

#pragma once

// One of the member's cloud-buys as a row, placed and filled from its layout:
// the picture with its state tag ("已揭晓", "进行中...", "计算中..."), the
// title, and by the state either the winner, the announcement time,
// the member's shares and one action (claim "领取", "已领取", "已发货", or
// "再试一次" in the goods' current issue when another member won), or the
// share bar with its counts, the member's shares and, on sale, a count field
// with "追加" to buy more. Every layout starts from the hidden state, so a
// reused row shows nothing of its previous one; the typed count lives in the
// layout. Gives up the keyboard on "hiddenEditKeyboard" for its whole life.

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ZTCloudbuyProgressView;
class ZTUserCloudbuyCellFrame;
struct ZTCloudbuyEntity;

class ZTUserCloudbuyCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    static constexpr std::string_view kHiddenEditKeyboardNotification = "hiddenEditKeyboard";
    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";
    static constexpr std::string_view kClaimTitle = "领取";
    static constexpr std::string_view kClaimedTitle = "已领取";
    static constexpr std::string_view kShippedTitle = "已发货";
    static constexpr std::string_view kRebuyTitle = "再试一次";
    static constexpr std::string_view kAppendTitle = "追加";
    static constexpr std::string_view kTooFewText = "追加份数不得小于1";
    static constexpr std::string_view kActiveColor = "ff5800";
    static constexpr std::string_view kDoneColor = "aaaaaa";

    explicit ZTUserCloudbuyCell(std::string reuseIdentifier);
    ~ZTUserCloudbuyCell() override;
    const char* className() const override { return "ZTUserCloudbuyCell"; }

    // Held weakly: the list owns the layouts.
    void setCellFrame(const std::shared_ptr<ZTUserCloudbuyCellFrame>& cellFrame);
    std::shared_ptr<ZTUserCloudbuyCellFrame> cellFrame() const { return cellFrame_.lock(); }
    // The screen showing the row: pushes go on its stack, the waiting
    // indicator on its view. Held weakly.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // The copy of the issue "再试一次" handed to the issue detail, which
    // holds its record weakly.
    const std::shared_ptr<ZTCloudbuyEntity>& showEntity() const { return showEntity_; }

    void hiddenContentItem();
    void hiddenKeyboard();
    void receiveMethod();
    void rebuyMethod();
    void appendMethod();

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::ImageView>& tipBgView() const { return tipBgView_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ZTCloudbuyProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& readyCountLabel() const { return readyCountLabel_; }
    const std::shared_ptr<ui::Label>& readyBuyLabel() const { return readyBuyLabel_; }
    const std::shared_ptr<ui::Label>& allCountLabel() const { return allCountLabel_; }
    const std::shared_ptr<ui::Label>& allNeedLabel() const { return allNeedLabel_; }
    const std::shared_ptr<ui::Label>& remainCountLabel() const { return remainCountLabel_; }
    const std::shared_ptr<ui::Label>& remainLabel() const { return remainLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Button>& operaButton() const { return operaButton_; }
    const std::shared_ptr<ui::TextField>& numberField() const { return numberField_; }
    const std::shared_ptr<ui::Label>& winnerLabel() const { return winnerLabel_; }
    const std::shared_ptr<ui::Label>& annoucesLabel() const { return annoucesLabel_; }

    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;

private:
    void layoutAnnounced(const ZTUserCloudbuyCellFrame& frame, const ZTCloudbuyEntity& cloud);
    void layoutOthers(const ZTUserCloudbuyCellFrame& frame, const ZTCloudbuyEntity& cloud);
    // The button's one action (none for null), its title and background.
    void setAction(std::string_view title, std::string_view color, void (ZTUserCloudbuyCell::*action)());
    std::shared_ptr<ZTCloudbuyEntity> cloud() const;

    std::weak_ptr<ZTUserCloudbuyCellFrame> cellFrame_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ZTCloudbuyEntity> showEntity_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::ImageView> tipBgView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ZTCloudbuyProgressView> progressView_;
    std::shared_ptr<ui::Label> readyCountLabel_;
    std::shared_ptr<ui::Label> readyBuyLabel_;
    std::shared_ptr<ui::Label> allCountLabel_;
    std::shared_ptr<ui::Label> allNeedLabel_;
    std::shared_ptr<ui::Label> remainCountLabel_;
    std::shared_ptr<ui::Label> remainLabel_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Button> operaButton_;
    std::shared_ptr<ui::TextField> numberField_;
    std::shared_ptr<ui::Label> winnerLabel_;
    std::shared_ptr<ui::Label> annoucesLabel_;
    fnd::Observer keyboardObserver_;
};

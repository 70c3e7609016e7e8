#pragma once

#include "app/cloudbuy/ZTCloudbuyCountDown.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCloudbuyProgressView;
struct ZTCloudbuyEntity;

// The right-hand part of a cloud-buy list row: the title with its
// sale (progress and counts, or its start time), its running draw count-down,
// or its winner, by the status; any other status shows nothing. The
// layout reads the view's own frame, so the owner sets the frame first.
class ZTCloudbuyListRightView : public ui::View {
public:
    static constexpr std::string_view kAnnouceRewardNotification = "AnnouceReward";
    static constexpr std::string_view kCountDownPrefix = "揭晓倒计时：";
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";

    ZTCloudbuyListRightView();
    ~ZTCloudbuyListRightView() override;
    static std::shared_ptr<ZTCloudbuyListRightView> make();
    const char* className() const override { return "ZTCloudbuyListRightView"; }

    // Held weakly: the list's row frame owns the issue. `fetchedAt` is the
    // run loop's instant at which the remain_seconds were read: the
    // draw count-down counts from it, so a row laid out again (a scroll, a
    // reload of the table) shows the time left, not the time fetched. None:
    // from now.
    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy,
                           std::optional<double> fetchedAt = std::nullopt);
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloudbuy_.lock(); }
    // Hides every subview, then lays out and fills the face of `status`.
    void setCloudbuyStatus(std::int32_t status);
    std::int32_t cloudbuyStatus() const { return status_; }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& countDownLabel() const { return countDownLabel_; }
    const std::shared_ptr<ui::ImageView>& userAvatar() const { return userAvatar_; }
    const std::shared_ptr<ui::Label>& winnerLabel() const { return winnerLabel_; }
    const std::shared_ptr<ui::Label>& buyNumberLabel() const { return buyNumberLabel_; }
    const std::shared_ptr<ui::Label>& cloudbuyCode() const { return cloudbuyCode_; }
    const std::shared_ptr<ui::Label>& cloudbuyTime() const { return cloudbuyTime_; }
    const std::shared_ptr<ZTCloudbuyProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& readybuyNumber() const { return readybuyNumber_; }
    const std::shared_ptr<ui::Label>& readybuyTitle() const { return readybuyTitle_; }
    const std::shared_ptr<ui::Label>& allbuyNumber() const { return allbuyNumber_; }
    const std::shared_ptr<ui::Label>& allbuyTitle() const { return allbuyTitle_; }
    const std::shared_ptr<ui::Label>& retainbuyNumber() const { return retainbuyNumber_; }
    const std::shared_ptr<ui::Label>& retainbuyTitle() const { return retainbuyTitle_; }
    const std::shared_ptr<ui::Label>& startTimeLabel() const { return startTimeLabel_; }
    bool isCountingDown() const { return countDown_.isRunning(); }

private:
    void createUI();
    void layoutSelling(const ZTCloudbuyEntity& cloud);
    void layoutCountingDown(const ZTCloudbuyEntity& cloud);
    void layoutAnnounced(const ZTCloudbuyEntity& cloud);
    void countDownManager(int seconds);
    void resetCountLabel();

    std::weak_ptr<ZTCloudbuyEntity> cloudbuy_;
    std::optional<double> fetchedAt_;
    std::int32_t status_ = 0;
    ZTCloudbuyCountDown countDown_;

    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> countDownLabel_;
    std::shared_ptr<ui::ImageView> userAvatar_;
    std::shared_ptr<ui::Label> winnerLabel_;
    std::shared_ptr<ui::Label> buyNumberLabel_;
    std::shared_ptr<ui::Label> cloudbuyCode_;
    std::shared_ptr<ui::Label> cloudbuyTime_;
    std::shared_ptr<ZTCloudbuyProgressView> progressView_;
    std::shared_ptr<ui::Label> readybuyNumber_;
    std::shared_ptr<ui::Label> readybuyTitle_;
    std::shared_ptr<ui::Label> allbuyNumber_;
    std::shared_ptr<ui::Label> allbuyTitle_;
    std::shared_ptr<ui::Label> retainbuyNumber_;
    std::shared_ptr<ui::Label> retainbuyTitle_;
    std::shared_ptr<ui::Label> startTimeLabel_;
};

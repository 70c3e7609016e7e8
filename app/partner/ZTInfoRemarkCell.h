#pragma once

#include "app/partner/ZTInfoCell.h"

#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
} // namespace ui

// What the remark row asks of its page.
class RemarkDelegate {
public:
    virtual ~RemarkDelegate() = default;
    // The video poster was tapped: the video's address.
    virtual void tapForPlayVideo(const std::string& /*videoURL*/) {}
    // A screenshot was tapped: its index in the strip (the poster counts)
    // and the record's screenshots (ZTGameInfo::detailImagePaths).
    virtual void tapForShowDetail(int /*index*/, const std::vector<std::string>& /*images*/) {}
};

// "游戏特色": the remark text over a strip of pictures that snaps to whole
// pictures: the video's poster with the play sign first when there is a
// video, then the screenshots, upright (W x 9/16 by W) or landscape (T by
// T x 9/16). A tap on the poster plays the video, on a screenshot opens it.
class ZTInfoRemarkCell : public ZTInfoCell, public ui::ScrollViewDelegate {
public:
    static constexpr std::string_view kReuseIdentifier = "RemarkIdentifier";
    static constexpr std::string_view kCaption = "游戏特色";
    static constexpr std::string_view kVideoSignImage = "videosign";
    static constexpr double kDecelerationRate = 0.8;
    // Spacing above the strip when it has pictures.
    static constexpr double kStripSpacing = 8;
    // Around and between the strip's pictures.
    static constexpr double kPictureSpacing = 10;

    ZTInfoRemarkCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTInfoRemarkCell"; }

    // Held weakly.
    void setDelegate(std::weak_ptr<RemarkDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<RemarkDelegate> delegate() const { return delegate_.lock(); }

    // The size of one strip picture for the record's screenshot direction
    // (0 landscape, anything else upright).
    static ui::Size pictureSize(const ZTGameInfo& gameinfo);
    // Whether the record has a video: a non-empty address.
    static bool hasVideo(const ZTGameInfo& gameinfo);
    // Whether the strip shows anything: a video or at least one screenshot.
    static bool hasPictures(const ZTGameInfo& gameinfo);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::ScrollView>& imageScroll() const { return imageScroll_; }
    // The spacing between the text and the strip: 8 with pictures, else 0.
    double topLayoutConstraint() const { return topLayoutConstraint_; }
    // The strip's entries: the poster's path, then the screenshots'.
    const std::vector<std::string>& showImages() const { return showImages_; }
    int countPage() const { return countPage_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& pictures() const { return pictures_; }

    // Where the strip comes to rest after a drag or a glide that ended at `x`.
    double snappedOffset(double x) const;
    // A picture of the strip tapped (its tag is its index).
    void tapPicture(int index);

    void layoutSubviews() override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    void fill(const ZTGameInfo* gameinfo) override;

private:
    void buildStrip(const ZTGameInfo& gameinfo);
    void snap(ui::ScrollView& scrollView);

    std::weak_ptr<RemarkDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::ScrollView> imageScroll_;
    double topLayoutConstraint_ = 0;
    std::vector<std::string> showImages_;
    int countPage_ = 0;
    ui::Size pictureSize_;
    std::vector<std::shared_ptr<ui::ImageView>> pictures_;
};

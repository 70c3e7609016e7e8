/*
 * Builds the tile's views once, in the constructor, and gives them places and contents only when
 * an issue is set. Each setCloudbuyEntity call chooses between two faces sharing the area under
 * the price, the share bar with its counts or the start time, then lays out every view from the
 * tile's present bounds and writes the texts. The issue's values are copied into the views during
 * that call, so a later change to the issue shows only after another call.
 */
#include "app/cloudbuy/ZTCloudbuyDetailCell.h"

#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/store/ZTGoodsPicture.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>

namespace {

using ZTCloudbuyTexts::label;

// The design's tile is laid out for a shorter screen side of 375 points.
float scale()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    return static_cast<float>(std::min(bounds.width(), bounds.height())) / 375.0f;
}

} // namespace

ZTCloudbuyDetailCell::ZTCloudbuyDetailCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    setBackgroundColor(ui::Color::white());
    createUI();
}

void ZTCloudbuyDetailCell::createUI()
{
    const auto content = contentView();
    goodsIcon_ = ui::ImageView::make();
    goodsIcon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    content->addSubview(goodsIcon_);
    cloudNumberLabel_ = label(13, "aaaaaa", ui::TextAlignment::Left);
    content->addSubview(cloudNumberLabel_);
    goodsPriceLabel_ = label(13, "aaaaaa", ui::TextAlignment::Right);
    content->addSubview(goodsPriceLabel_);
    progressView_ = ZTCloudbuyProgressView::make();
    content->addSubview(progressView_);

    // Fills the six label pointers, in pairs of number and title for bought, all and left. It has
    // to run before the texts are set and the labels added below, because the pointers are empty
    // until then.
    ZTCloudbuyTexts::makeSaleCountLabels(readyNumberLabel_, readybuyLabel_, allNumberLabel_, allNeedbuyLabel_,
                                         leftNumberLabel_, leftNeedbuyLabel_);
    readybuyLabel_->setText("已购");
    allNeedbuyLabel_->setText("总需");
    leftNeedbuyLabel_->setText("剩余");
    for (const auto& count : {readybuyLabel_, allNeedbuyLabel_, leftNeedbuyLabel_, readyNumberLabel_, allNumberLabel_,
                              leftNumberLabel_})
        content->addSubview(count);

    rightLineView_ = ui::View::make();
    rightLineView_->setBackgroundColor(ui::Color::rgb(244, 244, 244));
    content->addSubview(rightLineView_);
    startTime_ = label(12, "aaaaaa", ui::TextAlignment::Center);
    content->addSubview(startTime_);
    startTitle_ = label(10, "aaaaaa", ui::TextAlignment::Center);
    startTitle_->setText(std::string(kStartTitle));
    content->addSubview(startTitle_);
}

// setCloudbuyEntity moves the line but leaves its visibility alone, so what is set here holds
// across issues.
void ZTCloudbuyDetailCell::hiddenRightLine(bool hidden) { rightLineView_->setHidden(hidden); }

bool ZTCloudbuyDetailCell::isRightLineHidden() const { return rightLineView_->isHidden(); }

void ZTCloudbuyDetailCell::setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy)
{
    cloudbuy_ = cloudbuy;
    // Without an issue every number reads 0.
    const ZTCloudbuyEntity none;
    // Both arms are lvalues, so this binds without a copy; `none` must therefore live as long as
    // `cloud` is used.
    const ZTCloudbuyEntity& cloud = cloudbuy ? *cloudbuy : none;

    const std::array<std::shared_ptr<ui::View>, 7> saleViews = {progressView_,    readybuyLabel_,   allNeedbuyLabel_,
                                                                leftNeedbuyLabel_, readyNumberLabel_, allNumberLabel_,
                                                                leftNumberLabel_};
    // Only status 1 with a start still to come shows the start time. Any other status, and a
    // missing issue, shows the share bar and counts.
    const bool notStarted = cloud.status == 1 && !NSStringQen::compareJudgeIsStart(cloud.start_time.value_or(""));
    for (const auto& view : saleViews)
        view->setHidden(notStarted);
    startTitle_->setHidden(!notStarted);
    startTime_->setHidden(!notStarted);

    const float k = scale();
    const double w = bounds().width();
    const double h = bounds().height();
    goodsIcon_->setFrame({(w - 80 * k) / 2, 10 * k, 80 * k, 80 * k});
    const double rowY = goodsIcon_->frame().maxY() + 6 * k;
    // The two labels together span w - 20k. The number gives 10 unscaled points to the price: with
    // w = 125 and k = 1 it runs from 10 to 52.5 and the price from 52.5 to 115.
    cloudNumberLabel_->setFrame({10 * k, rowY, (w - 20 * k) / 2 - 10, 20 * k});
    goodsPriceLabel_->setFrame({cloudNumberLabel_->frame().maxX(), rowY, w / 2 - 10 * k + 10, 20 * k});
    const double priceBottom = goodsPriceLabel_->frame().maxY();
    progressView_->setFrame({(w - 115 * k) / 2, priceBottom, 115 * k, 12 * k});
    rightLineView_->setFrame({w - 1, 0, 1, h});

    // Three equal columns between side margins of 5k. With w = 125 and k = 1 each is 38.33 wide,
    // and they start at 5, 43.33 and 81.67.
    const double column = (w - 10 * k) / 3;
    const std::array<std::shared_ptr<ui::Label>, 3> numbers = {readyNumberLabel_, allNumberLabel_, leftNumberLabel_};
    const std::array<std::shared_ptr<ui::Label>, 3> titles = {readybuyLabel_, allNeedbuyLabel_, leftNeedbuyLabel_};
    double x = 5 * k;
    for (std::size_t i = 0; i < numbers.size(); ++i, x += column) {
        numbers[i]->setFrame({x, priceBottom + 6 * k, column, 16 * k});
        titles[i]->setFrame({x, numbers[i]->frame().maxY(), column, 16 * k});
    }
    // Starts at the bar's top, which works because the bar and counts are hidden whenever this
    // pair shows.
    startTitle_->setFrame({5 * k, priceBottom, 115 * k, 16 * k});
    startTime_->setFrame({5 * k, startTitle_->frame().maxY(), 115 * k, 16 * k});

    progressView_->setProgress(cloud.boughtProgress());
    ZTGoodsPicture::show(*goodsIcon_, cloud.image);

    cloudNumberLabel_->setText(fnd::format("第%d云", cloud.cloud_num));
    goodsPriceLabel_->setText(ZTCloudbuyTexts::shareMoney(cloud.max_copies));
    // Read by index below, so its order must match `numbers`: bought, all, left.
    const auto counts = ZTCloudbuyTexts::saleCounts(cloud);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i]->setText(counts[i]);
    // Written even while hidden; a time that is missing or gives no result leaves the label empty.
    startTime_->setText(NSStringQen::showMouthAndDay(cloud.start_time.value_or("")).value_or(""));
}

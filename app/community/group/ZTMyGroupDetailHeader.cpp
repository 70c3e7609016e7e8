/*
 * Lays out a group's summary row in two stages. The constructor builds the views once and fixes
 * the band, logo, line and button from the screen size; setGroup then measures the texts and
 * places the three labels around those fixed frames. It can run again for another group, since it
 * rewrites each label, colour and image it manages. The bottom line's visibility is separate:
 * setGroup leaves it alone, and hiddenLine changes it.
 */
#include "app/community/group/ZTMyGroupDetailHeader.h"

#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

ui::Size appFrame() { return ui::Screen::main().applicationFrame().size; }

constexpr double kLogoRadius = 4;
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 26;

} // namespace

// Scales with the height of the application frame: 640 gives 12, 960 gives 18.
float ZTMyGroupDetailHeader::margin() { return 12.0f / 640 * static_cast<float>(appFrame().height); }

float ZTMyGroupDetailHeader::logoSide() { return 70.0f / 640 * static_cast<float>(appFrame().height); }

ZTMyGroupDetailHeader::ZTMyGroupDetailHeader(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    const double w = appFrame().width;
    const double m = margin();
    const double s = logoSide();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    // Logo plus a margin above and below, plus one point: 2 * 12 + 70 + 1 = 95 at a height of 640.
    baseView_ = ui::View::make({0, 0, w, 2 * m + s + 1});
    baseView_->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(baseView_);

    headerImageView_ = ui::ImageView::make({m, m, s, s});
    headerImageView_->layer().cornerRadius = kLogoRadius;
    headerImageView_->setClipsToBounds(true);
    baseView_->addSubview(headerImageView_);

    // The logo ends at 82 when the height is 640, so the line starts at 12 + 82 - 1 = 93 and ends
    // at 94. setGroup centres the texts against that lower edge.
    lineView_ = ui::View::make({m, m + headerImageView_->frame().maxY() - 1, w - 2 * m, 1});
    lineView_->setBackgroundColor(RWColor::colorWithHex(kLineColor, 1));
    baseView_->addSubview(lineView_);

    // The size is provisional, but the x is not: setGroup reads it to find the introduction's
    // width before it sets the final frame. Both places must use the same x.
    titleLb_ = ui::Label::make({m + headerImageView_->frame().maxX(), headerImageView_->frame().minY(), 100, 30});
    titleLb_->setFont(ui::Font::systemFont(kTitleFontSize));
    baseView_->addSubview(titleLb_);

    topCountLb_ = ui::Label::make();
    topCountLb_->setFont(ui::Font::systemFont(kTextFontSize));
    baseView_->addSubview(topCountLb_);

    memberCountLb_ = ui::Label::make();
    memberCountLb_->setFont(ui::Font::systemFont(kTextFontSize));
    memberCountLb_->setNumberOfLines(0);
    baseView_->addSubview(memberCountLb_);

    // Right-aligned, and centred on the logo's height: 12 + (70 - 26) / 2 = 34 at a height of 640.
    operBtn_ = ui::Button::make({w - m - kButtonWidth, m + (s - kButtonHeight) / 2, kButtonWidth, kButtonHeight});
    operBtn_->setHidden(true);
    // The button lives in this cell, so the cell outlives every tap.
    operBtn_->addTarget(this, &ZTMyGroupDetailHeader::operAction, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(operBtn_);
}

void ZTMyGroupDetailHeader::operAction()
{
    if (group_ && group_->is_joined)
        exitGroup();
    else
        joinGroup();
}

void ZTMyGroupDetailHeader::setGroup(const std::shared_ptr<ZTBaseGroupEntity>& group)
{
    group_ = group;
    // An empty entity stands in for a null group, so a reused row is cleared through the same path
    // instead of keeping the former group's texts.
    static const ZTBaseGroupEntity none;
    const ZTBaseGroupEntity& g = group ? *group : none;
    const std::string title = g.title.value_or("");
    const std::string count = "话题" + std::to_string(g.stat ? g.stat->topic_count : 0);
    const std::string intro = g.intro.value_or("");

    const double w = appFrame().width;
    const double m = margin();
    const ui::Font titleFont = ui::Font::systemFont(kTitleFontSize);
    const ui::Font textFont = ui::Font::systemFont(kTextFontSize);
    const double r12 = UIFontHeight::repairHeightForYEdge(textFont);
    const double r17 = UIFontHeight::repairHeightForYEdge(titleFont);

    const ui::Size titleSize = NSStringQen::lineSizeWithFont(title, titleFont);
    const ui::Size countSize = NSStringQen::lineSizeWithFont(count, textFont);
    // The introduction wraps between the title's left edge and the right margin. On a 360 by 640
    // frame that is 360 - 94 - 12 = 254 points.
    const ui::Size introSize = NSStringQen::stringSizeWithFont(intro, textFont, w - titleLb_->frame().minX() - m,
                                                               ui::kUnboundedSize, ui::LineBreakMode::WordWrap);

    // Centres the text block above the line. With an edge at 94, a title 20 high, an introduction
    // 15 high, r12 = 1 and r17 = 2, u goes from 59 to 50 and the title's y is 25 - 1 = 24. Without
    // an introduction u is 74 + 2 = 76 and y is 37. The r17 added here is taken off again in the
    // frame, so it cancels out.
    double u = lineView_->frame().maxY() - introSize.height - titleSize.height;
    u = introSize.height != 0 ? u - m + r12 + r17 : u + r17;

    titleLb_->setFrame({m + headerImageView_->frame().maxX(), u / 2 - r17 / 2, titleSize.width, titleSize.height});
    const ui::Rect titleFrame = titleLb_->frame();
    topCountLb_->setFrame({m + titleFrame.maxX(), titleFrame.maxY() - countSize.height, countSize.width, countSize.height});
    memberCountLb_->setFrame(
        {titleFrame.minX(), m + titleFrame.maxY() - textFont.lineHeight() / 2, introSize.width, introSize.height});

    // Night mode is read at each call, so after a switch the colours stay as they are until
    // setGroup runs again.
    const bool night = ZTCommonMethod::isNight();
    const double titleLevel = night ? 153 : 51;
    const double textLevel = night ? 77 : 128;
    titleLb_->setTextColor(ui::Color::rgb(titleLevel, titleLevel, titleLevel));
    topCountLb_->setTextColor(ui::Color::rgb(textLevel, textLevel, textLevel));
    memberCountLb_->setTextColor(ui::Color::rgb(textLevel, textLevel, textLevel));

    titleLb_->setText(title);
    memberCountLb_->setText(intro);
    topCountLb_->setText(count);

    std::optional<std::string> logo;
    if (g.logo)
        logo = g.logo->getImageURLFitSize(headerImageView_->frame().size);
    UIImageViewQen::setImageWithURL(*headerImageView_, logo, kLogoPlaceholder);

    // The images follow the same flag that operAction tests, so a change of is_joined needs
    // another setGroup to show.
    const bool joined = g.is_joined;
    operBtn_->setBackgroundImage(ui::Image::named(joined ? kExitImage : kJoinImage), ui::ControlState::Normal);
    operBtn_->setBackgroundImage(ui::Image::named(joined ? kExitSelectedImage : kJoinSelectedImage),
                                 ui::ControlState::Highlighted);
}

void ZTMyGroupDetailHeader::hiddenLine(bool hidden) { lineView_->setHidden(hidden); }

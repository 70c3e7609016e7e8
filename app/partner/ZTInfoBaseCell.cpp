/*
 * Builds and lays out the game page's top row, a logo with three single-line texts beside it. The
 * constructor creates the views once; each setGameinfo call in the base class then runs fill,
 * which sets texts, logo and colours from the record, and asks for a layout. layoutSubviews
 * computes the frames from font heights alone, so it does not read the record.
 */
#include "app/partner/ZTInfoBaseCell.h"

#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTGameInfo.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTInfoBaseCell::ZTInfoBaseCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ZTInfoCell(style, std::move(reuseIdentifier))
{
    logoView_ = ui::ImageView::make({kMargin, kMargin, kLogoSide, kLogoSide});
    logoView_->setIdentifier("logoView");
    logoView_->layer().cornerRadius = kLogoRadius;
    logoView_->setClipsToBounds(true);
    nameLabel_ = makeLabel(ui::Font::systemFont(kNameFontSize), "nameLabel");
    // makeLabel leaves the line count at 0 for wrapping texts. These three labels are set to 1
    // because layoutSubviews gives each a frame exactly one font line high.
    nameLabel_->setNumberOfLines(1);
    downNumber_ = makeLabel(textFont(), "downNumber");
    downNumber_->setNumberOfLines(1);
    sizeLabel_ = makeLabel(textFont(), "sizeLabel");
    sizeLabel_->setNumberOfLines(1);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (const auto& view : {std::static_pointer_cast<ui::View>(logoView_), std::static_pointer_cast<ui::View>(nameLabel_),
                             std::static_pointer_cast<ui::View>(downNumber_),
                             std::static_pointer_cast<ui::View>(sizeLabel_)})
        contentView()->addSubview(view);
    addLineView();
}

std::string ZTInfoBaseCell::sizeText(const ZTGameInfo* gameinfo)
{
    // Without a size (or before the answer) the line stays, its value empty.
    return "安装包：" + (gameinfo ? gameinfo->package_size.value_or("") : std::string()) + "Mb";
}

// kDownloadCount is a string_view, which append accepts without building a std::string first.
std::string ZTInfoBaseCell::downloadText() { return std::string("下载量：").append(kDownloadCount); }

void ZTInfoBaseCell::fill(const ZTGameInfo* gameinfo)
{
    // Both checks come before the dereference, so a null record or a missing img ends as nullopt,
    // and the placeholder name is still passed on below.
    const std::optional<std::string> logo = gameinfo && gameinfo->img ? ZTConfig::contentAddress(*gameinfo->img)
                                                                       : std::nullopt;
    UIImageViewQen::setImageWithURL(*logoView_, logo, kLogoPlaceholder);
    nameLabel_->setText(orNotUpdated(gameinfo ? gameinfo->name : std::nullopt));
    downNumber_->setText(downloadText());
    sizeLabel_->setText(sizeText(gameinfo));
    const ui::Color titleColour = colour(gameinfo ? gameinfo->title_color : std::nullopt);
    nameLabel_->setTextColor(titleColour);
    downNumber_->setTextColor(titleColour);
    sizeLabel_->setTextColor(titleColour);
    // lineView() is dereferenced unchecked, which relies on the constructor having called
    // addLineView.
    lineView()->setBackgroundColor(colour(gameinfo ? gameinfo->line_color : std::nullopt));
}

void ZTInfoBaseCell::layoutSubviews()
{
    ZTInfoCell::layoutSubviews();
    // The texts start after the logo and a margin on either side of it: 2 x 10 + 80 = 100. In a
    // row 320 wide that leaves 320 - 100 - 10 = 210 for them.
    const double x = 2 * kMargin + kLogoSide;
    const double width = bounds().width() - x - kMargin;
    const double nameHeight = nameLabel_->font().lineHeight();
    const double lineHeight = textFont().lineHeight();
    // Name, download count and size as one block, centred beside the logo.
    const double top = (kHeight - nameHeight - 2 * (kLineGap + lineHeight)) / 2;
    nameLabel_->setFrame({x, top, width, nameHeight});
    downNumber_->setFrame({x, top + nameHeight + kLineGap, width, lineHeight});
    sizeLabel_->setFrame({x, downNumber_->frame().maxY() + kLineGap, width, lineHeight});
    layoutLineView();
}

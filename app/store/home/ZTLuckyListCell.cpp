/*
 * Creates the four labels of a buyer row once and refills them for each buyer. The purchase time
 * goes through timeText, which parses, converts and cuts it, then breaks it into the two lines
 * that the last label has room for.
 */
#include "app/store/home/ZTLuckyListCell.h"

#include "app/service/entity/ZTLuckyUserEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/store/home/StoreHomeMetrics.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Label.h"

#include <algorithm>

ZTLuckyListCell::ZTLuckyListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // With W = 360 each column is 90 wide, and the labels start at 0, 90, 180 and 270.
    const double column = StoreHomeMetrics::W() / 4;
    auto label = [&](int index) {
        auto l = ZTAddition::labelWithFont(10, kTextColor);
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setFrame({column * index, 0, column, kHeight});
        contentView()->addSubview(l);
        return l;
    };
    nickLabel_ = label(0);
    styleLabel_ = label(1);
    numberLabel_ = label(2);
    timeLabel_ = label(3);
    timeLabel_->setNumberOfLines(2);
}

std::string ZTLuckyListCell::timeText(const std::optional<std::string>& createTime)
{
    const auto date = createTime ? NSStringQen::dateYMDHMSFromString(*createTime) : std::nullopt;
    if (!date)
        return {};
    // The cut is clamped: a shorter text stays whole.
    const std::string full = NSDateQen::toStringYMDHMSZZZ(NSDateQen::getNowDateFromatAnDate(*date));
    // The pattern "yyyy-MM-dd HH:mm:ss" has 10 + 1 + 8 = 19 characters, so whatever follows the
    // seconds is dropped. The one space left inside the cut then becomes the line break.
    std::string text = fnd::substringToUtf16(full, 19);
    std::replace(text.begin(), text.end(), ' ', '\n');
    return text;
}

void ZTLuckyListCell::setInfoEntity(std::shared_ptr<ZTLuckyUserEntity> infoEntity)
{
    infoEntity_ = std::move(infoEntity);
    // Every label is written even for a null entity, so a reused cell keeps nothing of its former
    // buyer; a count of zero still shows as "0".
    const auto* info = infoEntity_.get();
    nickLabel_->setText(info ? info->nick.value_or("") : std::string());
    styleLabel_->setText(info ? info->style_name.value_or("") : std::string());
    numberLabel_->setText(info ? std::to_string(info->num) : std::string());
    timeLabel_->setText(info ? timeText(info->create_time) : std::string());
}

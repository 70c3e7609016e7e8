#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTLuckyUserEntity;
namespace ui {
class Label;
}

// One buyer of a flash sale in four equal columns: buyer, style, count and
// the time of purchase on two lines (date above time of day).
class ZTLuckyListCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kTextColor = "8c8c8c";
    static constexpr double kHeight = 35;

    explicit ZTLuckyListCell(std::string reuseIdentifier = {});
    const char* className() const override { return "ZTLuckyListCell"; }

    void setInfoEntity(std::shared_ptr<ZTLuckyUserEntity> infoEntity);
    const std::shared_ptr<ZTLuckyUserEntity>& infoEntity() const { return infoEntity_; }

    // The time column of a "yyyy-MM-dd HH:mm:ss.SSS" server time in the
    // device's zone, date and time of day on two lines; empty when the time
    // is missing or does not read.
    static std::string timeText(const std::optional<std::string>& createTime);

    const std::shared_ptr<ui::Label>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<ui::Label>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<ZTLuckyUserEntity> infoEntity_;
    std::shared_ptr<ui::Label> nickLabel_;
    std::shared_ptr<ui::Label> styleLabel_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};

#pragma once

// The layout of one goods comment row, worked out once when the comment is
// set: the round avatar, the nickname with the star score after it, the age
// at the right end of that line and the whole text below.

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTGoodsCommentEntity;

class ZTGoodsCommentCellFrame {
public:
    static constexpr double kNameFontSize = 13;
    static constexpr double kDateFontSize = 10;
    static constexpr double kContentFontSize = 13;

    const std::shared_ptr<ZTGoodsCommentEntity>& commentEntity() const { return commentEntity_; }
    void setCommentEntity(std::shared_ptr<ZTGoodsCommentEntity> comment);

    // The comment's age now ("3分钟之前"); empty when its time does not read.
    static std::string ageText(const ZTGoodsCommentEntity& comment);
    // The design unit of these rows: the application frame's height / 640.
    static float unit();

    ui::Rect iconViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect scoreViewFrame;
    ui::Rect dateLabelFrame;
    ui::Rect contentLabelFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTGoodsCommentEntity> commentEntity_;
};

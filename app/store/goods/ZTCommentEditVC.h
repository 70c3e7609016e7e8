#pragma once

// The comment editor of a bought goods, opened with the goods. Until the
// screen itself is built it keeps the goods and shows them
// ("ZTCommentEditVC: g1003 20000毫安移动电源").

#include "app/store/StoreScreens.h"

#include <string_view>

class ZTCommentEditVC : public ZTGoodsPagePlaceholder {
public:
    static constexpr std::string_view kClassName = "ZTCommentEditVC";
    ZTCommentEditVC();
    const char* className() const override { return "ZTCommentEditVC"; }
};

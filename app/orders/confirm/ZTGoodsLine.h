#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One goods line of an order: which goods, how many, and which of its
// styles. The goods page's buy-now and the cart hand a list of these to the
// order confirmation.
struct ZTGoodsLine {
    std::string good_id;
    std::int32_t num = 0;
    std::int32_t style_index = 0;
    friend bool operator==(const ZTGoodsLine&, const ZTGoodsLine&) = default;
};

using ZTGoodsLines = std::vector<ZTGoodsLine>;

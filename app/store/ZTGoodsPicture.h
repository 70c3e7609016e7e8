#pragma once

// The picture of goods in the store's cards and rows.

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
}

struct ZTImageEntity;
struct ZTInnerGoodsEntity;

namespace ZTGoodsPicture {

inline constexpr std::string_view kPlaceholder = "teacher_work_placeholder";

// The goods' first picture, fitted to the view's size, with the placeholder
// until it arrives; the placeholder alone for goods without pictures.
void showFirst(ui::ImageView& view, const std::shared_ptr<ZTInnerGoodsEntity>& goods);

// The picture fitted to the view's size, with the named placeholder until it
// arrives; the placeholder alone without a picture.
void show(ui::ImageView& view, const std::shared_ptr<ZTImageEntity>& picture,
          std::string_view placeholder = kPlaceholder);

} // namespace ZTGoodsPicture

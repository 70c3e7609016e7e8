/*
 * Finds the URL of a goods picture at the size of the view's frame and loads it into the view, so
 * the frame must be set before either call.
 */
#include "app/store/ZTGoodsPicture.h"

#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

namespace ZTGoodsPicture {

void showFirst(ui::ImageView& view, const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    show(view, goods && !goods->images.empty() ? goods->images.front() : nullptr);
}

void show(ui::ImageView& view, const std::shared_ptr<ZTImageEntity>& picture, std::string_view placeholder)
{
    UIImageViewQen::setImageWithURL(view, picture ? picture->getImageURLFitSize(view.frame().size) : std::nullopt,
                                    placeholder);
}

} // namespace ZTGoodsPicture

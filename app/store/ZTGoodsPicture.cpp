#include "app/store/ZTGoodsPicture.h"

#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

namespace ZTGoodsPicture {

void showFirst(ui::ImageView& view, const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    std::optional<std::string> url;
    if (goods && !goods->images.empty() && goods->images.front())
        url = goods->images.front()->getImageURLFitSize(view.frame().size);
    UIImageViewQen::setImageWithURL(view, url, kPlaceholder);
}

} // namespace ZTGoodsPicture

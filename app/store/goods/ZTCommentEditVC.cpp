#include "app/store/goods/ZTCommentEditVC.h"

#include <string>

ZTCommentEditVC::ZTCommentEditVC() : ZTGoodsPagePlaceholder(std::string(kClassName)) {}

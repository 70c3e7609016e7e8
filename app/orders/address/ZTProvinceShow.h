#pragma once

// The pop-up that carries the region picker: the sheet of the style chooser,
// with its mask darkening while the picker slides up and clearing while it
// slides down. Made once per editor and kept; the picker stays in it.

#include "app/store/goods/ZTGoodsStyleShowView.h"

class ZTProvinceShow : public ZTGoodsStyleShowView {
public:
    ZTProvinceShow() : ZTGoodsStyleShowView(true) {}
    static std::shared_ptr<ZTProvinceShow> make() { return std::make_shared<ZTProvinceShow>(); }
    const char* className() const override { return "ZTProvinceShow"; }
};

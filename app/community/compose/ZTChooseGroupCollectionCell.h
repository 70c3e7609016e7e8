#pragma once

#include "platform/ui/CollectionView.h"

// A grid cell that marks itself red; kept for a grid of groups that nothing shows yet.
class ZTChooseGroupCollectionCell : public ui::CollectionViewCell {
public:
    explicit ZTChooseGroupCollectionCell(const ui::Rect& frame = {});
    const char* className() const override { return "ZTChooseGroupCollectionCell"; }
};

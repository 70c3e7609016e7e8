/*
 * Keeps two parallel lists, images and tiles, where entry i of one belongs to entry i of the
 * other. Photos enter through append and leave through remove or clear, which change both lists
 * together. A new tile has its tag but no horizontal place yet, so the owner calls layoutTiles
 * after adding.
 */
#include "app/community/detail/ChosenPhotos.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

ui::Image ChosenPhotos::keptPhoto(const ui::Image& picked)
{
    const ui::Image kept = ui::Image::fromData(picked.jpegData(kJpegQuality), picked.scale());
    // Falls back to the picked picture when the re-encoded data gives no image, so the photo is
    // not lost.
    return kept ? kept : picked;
}

void ChosenPhotos::append(const ui::Image& picked, ui::View& strip, const std::weak_ptr<PhotoViewDelegate>& delegate,
                          const std::shared_ptr<ui::ViewController>& screen, int limit)
{
    if (!picked || count() >= limit)
        return;
    const ui::Image kept = keptPhoto(picked);
    auto tile = PhotoView::initWithFrame({0, kTileTop, kTileSide, kTileSide});
    tile->setImage(kept);
    tile->setDelegate(delegate);
    tile->setParentVC(screen);
    // Read before the push below, so the count is the new photo's own index.
    tile->setTag(count());
    tile->setIdentifier(tileIdentifier_);
    strip.addSubview(tile);
    images_.push_back(kept);
    tiles_.push_back(std::move(tile));
}

void ChosenPhotos::appendAll(const std::vector<ui::MediaInfo>& infos, ui::View& strip,
                             const std::weak_ptr<PhotoViewDelegate>& delegate,
                             const std::shared_ptr<ui::ViewController>& screen, int limit)
{
    for (const auto& info : infos) {
        // An entry without a media type counts as a picture; one with another type is skipped.
        const auto type = info.text(ui::kImagePickerMediaType);
        if (!type || *type == ui::kMediaTypeImage)
            append(info.image(ui::kImagePickerOriginalImage), strip, delegate, screen, limit);
    }
}

bool ChosenPhotos::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    images_.erase(images_.begin() + index);
    // The tile's own button is running this: keep the tile until it returns.
    auto tile = tiles_[static_cast<std::size_t>(index)];
    tiles_.erase(tiles_.begin() + index);
    tile->removeFromSuperview();
    // The tiles behind the gap take over lower tags: after removing 1 of 0, 1, 2, the old tile 2
    // is tagged 1.
    layoutTiles();
    return true;
}

void ChosenPhotos::replace(int index, const ui::Image& image)
{
    // A bad index or a missing picture leaves the list as it was.
    if (index >= 0 && index < count() && image)
        images_[static_cast<std::size_t>(index)] = image;
}

void ChosenPhotos::clear()
{
    images_.clear();
    tiles_.clear();
}

void ChosenPhotos::layoutTiles() const
{
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setTag(static_cast<int>(i));
        tiles_[i]->setFrame({kMargin + kTileStep * static_cast<double>(i), kTileTop, kTileSide, kTileSide});
    }
}

double ChosenPhotos::contentWidth(int limit) const
{
    // With 2 photos and a limit of 6 this is 204 + 102 + 12 = 318; at 6 photos the spare place
    // goes and it is 612 + 12 = 624.
    const double filled = kTileStep * count();
    return count() < limit ? filled + kTileStep + kMargin : filled + kMargin;
}

std::string ChosenPhotos::tipText(int maximum) const { return fnd::format(kTipFormat, count(), maximum - count()); }

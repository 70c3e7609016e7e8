#pragma once

#include "app/shell/views/PhotoView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
class ViewController;
} // namespace ui

// The photos a member picked for a post, with their tiles, in the order
// picked: each photo kept as its JPEG re-encode at 0.7, the form it is sent
// in; tile i tagged i and placed 102 points after the one before it. The
// owner is the tiles' delegate and lays them out after every change.
class ChosenPhotos {
public:
    static constexpr int kMaxCount = 6;
    static constexpr double kMargin = 12;
    static constexpr double kTileSide = 90;
    static constexpr double kTileTop = 17;
    static constexpr double kTileStep = kTileSide + kMargin;
    static constexpr double kJpegQuality = 0.7;
    static constexpr std::string_view kTipFormat = "已选择%d张，还可选择%d张";
    static constexpr std::string_view kTipColor = "a0a0a0";
    static constexpr std::string_view kNoCameraText = "不支持相机.";

    explicit ChosenPhotos(std::string tileIdentifier) : tileIdentifier_(std::move(tileIdentifier)) {}

    // The photos themselves, not a copy.
    const std::vector<ui::Image>& images() const { return images_; }
    const std::vector<std::shared_ptr<PhotoView>>& tiles() const { return tiles_; }
    int count() const { return static_cast<int>(images_.size()); }

    // The form a picked photo is kept and sent in.
    static ui::Image keptPhoto(const ui::Image& picked);

    // Keeps the photo and puts its tile in `strip`, the tile's editor pushed
    // on `screen`; nothing for a missing picture or at `limit` photos.
    void append(const ui::Image& picked, ui::View& strip, const std::weak_ptr<PhotoViewDelegate>& delegate,
                const std::shared_ptr<ui::ViewController>& screen, int limit);
    // The photos of an album result, in the order returned.
    void appendAll(const std::vector<ui::MediaInfo>& infos, ui::View& strip,
                   const std::weak_ptr<PhotoViewDelegate>& delegate, const std::shared_ptr<ui::ViewController>& screen,
                   int limit);
    // Takes photo and tile `index` away; false when there is none.
    bool remove(int index);
    // Photo `index` becomes the edited picture.
    void replace(int index, const ui::Image& image);
    void clear();

    // Tags and places the tiles.
    void layoutTiles() const;
    // The strip's content width: the tiles, and room for one more below `limit`.
    double contentWidth(int limit) const;
    // "已选择%d张，还可选择%d张" of the count and what `maximum` leaves.
    std::string tipText(int maximum) const;

private:
    std::string tileIdentifier_;
    std::vector<ui::Image> images_;
    std::vector<std::shared_ptr<PhotoView>> tiles_;
};

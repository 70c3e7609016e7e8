#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Label;

// Square thumbnails of pictures on disk, four a row, as the photo pickers
// show an album. A tap hands the tile's index to the select handler; the
// badge handler (when set) gives the number a tile shows in its corner.
// Thumbnails are made when their tile first shows.
class PhotoGridView : public View {
public:
    static constexpr int kColumns = 4;
    static constexpr double kSpacing = 2;
    static constexpr std::string_view kEmptyText = "没有照片";

    explicit PhotoGridView(const Rect& frame = {});
    ~PhotoGridView() override;
    static std::shared_ptr<PhotoGridView> make(const Rect& frame = {});
    const char* className() const override { return "PhotoGridView"; }

    void setPhotos(std::vector<std::filesystem::path> photos);
    const std::vector<std::filesystem::path>& photos() const { return photos_; }
    void setSelectHandler(std::function<void(int index)> handler) { select_ = std::move(handler); }
    void setBadgeHandler(std::function<std::optional<int>(int index)> handler) { badge_ = std::move(handler); }
    // Shows the badges again (after a change of the picked tiles).
    void reloadBadges();

    const std::shared_ptr<CollectionView>& collectionView() const { return grid_; }
    double tileSide() const;
    // The thumbnail of a tile, made on first use: the failed-picture look
    // (failedPicture) when the file cannot be read.
    Image thumbnailAt(int index);

    void layoutSubviews() override;

private:
    class Source;
    friend class Source;
    std::vector<std::filesystem::path> photos_;
    std::map<int, Image> thumbnails_;
    std::function<void(int)> select_;
    std::function<std::optional<int>(int)> badge_;
    std::shared_ptr<Source> source_;
    std::shared_ptr<CollectionView> grid_;
    std::shared_ptr<Label> empty_;
};

} // namespace ui

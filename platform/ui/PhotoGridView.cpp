/*
 * Shows a list of picture files as a grid of square tiles with optional number badges. Source
 * feeds the collection view from the owner's photo list and passes taps to the select handler,
 * while thumbnailAt decodes a tile's picture on demand and caches it. The cache is keyed by index
 * and made for one tile size, so a new photo list or a new tile size must clear it before the grid
 * reloads.
 */
#include "platform/ui/PhotoGridView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr const char* kCellId = "photo";
constexpr double kBadgeSide = 22;
// Thumbnails kept at once; an album of thousands stays bounded.
constexpr std::size_t kThumbnailLimit = 240;

class PhotoGridCell : public CollectionViewCell {
public:
    PhotoGridCell()
    {
        image_ = ImageView::make();
        image_->setContentMode(ContentMode::ScaleAspectFill);
        image_->setClipsToBounds(true);
        image_->setBackgroundColor(Color::white(0.9, 1));
        contentView()->addSubview(image_);
        badge_ = Label::make();
        badge_->setFont(Font::boldSystemFont(13));
        badge_->setTextColor(Color::white());
        badge_->setTextAlignment(TextAlignment::Center);
        badge_->setBackgroundColor(Color::systemBlue());
        // Half the side as corner radius turns the square label into a circle.
        badge_->layer().cornerRadius = kBadgeSide / 2;
        badge_->layer().borderWidth = 1.5;
        badge_->layer().borderColor = Color::white();
        badge_->setClipsToBounds(true);
        badge_->setIdentifier("pickOrder");
        contentView()->addSubview(badge_);
    }
    const char* className() const override { return "PhotoGridCell"; }

    // Cells are reused, so both the picture and the badge are set on each call; without a number
    // the badge is hidden and its old text dropped.
    void show(Image thumbnail, std::optional<int> badge)
    {
        image_->setImage(std::move(thumbnail));
        badge_->setHidden(!badge);
        badge_->setText(badge ? std::to_string(*badge) : std::string());
        image_->setAlpha(1);
    }

    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        const Rect b = contentView()->bounds();
        image_->setFrame(b);
        // Top right corner, 4 points from both edges: in a tile 92 wide the badge starts at x =
        // 66.
        badge_->setFrame({b.width() - kBadgeSide - 4, 4, kBadgeSide, kBadgeSide});
    }

private:
    std::shared_ptr<ImageView> image_;
    std::shared_ptr<Label> badge_;
};

// The middle square of the picture at the tile's pixel size.
Image makeThumbnail(const std::filesystem::path& path, double side)
{
    // Decoded just large enough for the tile: a camera photo whole is 48 MB.
    Image picture = Image::contentsOfFileCovering(path, side * Screen::main().scale(), 1);
    if (!picture)
        return failedPicture().scaledTo({side, side}); // refused, or no picture
    const Size px = picture.pixelSize();
    const double square = std::min(px.width, px.height);
    // The offsets are floored to whole pixels: a 401 x 300 picture gives a 300 square starting at
    // x = 50, y = 0.
    Image middle = picture.cropped({std::floor((px.width - square) / 2), std::floor((px.height - square) / 2), square, square});
    return middle.scaledTo({side, side});
}

} // namespace

// Serves as both data source and delegate of the grid. It refers back to its owner by plain
// reference, so it must not be used after the view is gone.
class PhotoGridView::Source : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    explicit Source(PhotoGridView& owner) : owner_(owner) {}
    int numberOfItems(CollectionView&, int) override { return static_cast<int>(owner_.photos_.size()); }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& grid, const IndexPath& ip) override
    {
        auto cell = grid.dequeueReusableCellAs<PhotoGridCell>(kCellId, ip);
        if (!cell)
            return grid.dequeueReusableCell(kCellId, ip);
        cell->show(owner_.thumbnailAt(ip.item()), owner_.badge_ ? owner_.badge_(ip.item()) : std::nullopt);
        return cell;
    }
    void didSelectItem(CollectionView& grid, const IndexPath& ip) override
    {
        // A tap acts like a button press: the grid keeps no selection, and which tiles count as
        // picked is left to the handlers.
        grid.deselectItem(ip, false);
        // The call goes through a copy, so a handler that sets a new select handler does not
        // destroy the function it is running in.
        if (auto select = owner_.select_)
            select(ip.item());
    }

private:
    PhotoGridView& owner_;
};

PhotoGridView::PhotoGridView(const Rect& frame) : View(frame)
{
    setBackgroundColor(Color::white());
    source_ = std::make_shared<Source>(*this);
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->minimumInteritemSpacing = kSpacing;
    layout->minimumLineSpacing = kSpacing;
    layout->sectionInset = {kSpacing, 0, kSpacing, 0};
    grid_ = CollectionView::make(bounds(), layout);
    grid_->setBackgroundColor(Color::white());
    grid_->registerCellClass<PhotoGridCell>(kCellId);
    grid_->setDataSource(source_);
    grid_->setDelegate(source_);
    addSubview(grid_);
    empty_ = Label::make();
    empty_->setText(std::string(kEmptyText));
    empty_->setTextAlignment(TextAlignment::Center);
    empty_->setTextColor(Color::gray());
    empty_->setFont(Font::systemFont(15));
    empty_->setHidden(true);
    addSubview(empty_);
}

PhotoGridView::~PhotoGridView() = default;

std::shared_ptr<PhotoGridView> PhotoGridView::make(const Rect& frame) { return std::make_shared<PhotoGridView>(frame); }

// Four tiles have three gaps between them: a width of 375 gives (375 - 6) / 4 = 92.25, floored to
// 92. Rounding down makes sure the row still fits, here with 374 of 375 points used. Before the
// view has a width, the screen's is used instead.
double PhotoGridView::tileSide() const
{
    const double width = bounds().width() > 0 ? bounds().width() : Screen::main().bounds().width();
    return std::floor((width - kSpacing * (kColumns - 1)) / kColumns);
}

void PhotoGridView::setPhotos(std::vector<std::filesystem::path> photos)
{
    photos_ = std::move(photos);
    // The same index may now mean another file, so no old thumbnail may survive into the reload.
    thumbnails_.clear();
    empty_->setHidden(!photos_.empty());
    grid_->reloadData();
    setNeedsLayout();
}

void PhotoGridView::reloadBadges()
{
    // Only the visible tiles need this; the others ask the badge handler when cellForItem next
    // fills them.
    for (const auto& ip : grid_->indexPathsForVisibleItems())
        if (auto cell = std::dynamic_pointer_cast<PhotoGridCell>(grid_->cellForItem(ip)))
            cell->show(thumbnailAt(ip.item()), badge_ ? badge_(ip.item()) : std::nullopt);
}

Image PhotoGridView::thumbnailAt(int index)
{
    if (index < 0 || index >= static_cast<int>(photos_.size()))
        return {};
    if (auto it = thumbnails_.find(index); it != thumbnails_.end())
        return it->second;
    // At the limit the whole cache is dropped rather than the oldest entry, and tiles are decoded
    // again as they are asked for.
    if (thumbnails_.size() >= kThumbnailLimit)
        thumbnails_.clear();
    Image thumbnail = makeThumbnail(photos_[static_cast<std::size_t>(index)], tileSide());
    thumbnails_[index] = thumbnail;
    return thumbnail;
}

void PhotoGridView::layoutSubviews()
{
    const Rect b = bounds();
    const double side = tileSide();
    // tileSide returns whole points, so the comparison is exact and the costly branch runs only
    // when the tile size really changes. The new item size and frame are both in place before the
    // grid reloads.
    if (auto flow = grid_->flowLayout(); flow && flow->itemSize.width != side) {
        flow->itemSize = {side, side};
        thumbnails_.clear();
        grid_->setFrame(b);
        grid_->reloadData();
    } else {
        grid_->setFrame(b);
    }
    empty_->setFrame(b);
}

} // namespace ui

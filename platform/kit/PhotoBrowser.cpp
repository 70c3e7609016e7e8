/*
 * Shows a delegate's photos as full-width pages in a paging scroll view, with a title such as "2 /
 * 5" and Done and Save buttons. `current_` drives everything: swipes and setCurrentPhotoIndex
 * change it, then tilePages keeps page views for that photo and its direct neighbours, and the
 * title and buttons follow. Each new page starts its photo's load, and a page that leaves the
 * neighbourhood has its photo unloaded. `settingOffset_` marks offsets set by the code, so that
 * they are not taken for swipes. Callbacks hold the browser weakly and do nothing once it is gone.
 */
#include "platform/kit/PhotoBrowser.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/kit/PhotoAlbum.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/WebImage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

namespace kit {

// ---- BrowserPhoto

std::shared_ptr<BrowserPhoto> BrowserPhoto::withURL(std::string url)
{
    auto photo = std::make_shared<BrowserPhoto>();
    photo->url_ = std::move(url);
    return photo;
}

std::shared_ptr<BrowserPhoto> BrowserPhoto::withImage(ui::Image image)
{
    auto photo = std::make_shared<BrowserPhoto>();
    photo->image_ = std::move(image);
    // There is nothing to fetch, so the photo counts as loaded from the start, and load() only
    // runs its callback.
    photo->loaded_ = true;
    return photo;
}

BrowserPhoto::~BrowserPhoto() { cancel(); }

// A loaded photo answers at once, inside this call. While a load is under way, another call starts
// nothing.
void BrowserPhoto::load(std::function<void()> done, ImageSizing sizing)
{
    if (loaded_ || operation_) {
        if (loaded_ && done)
            done();
        return;
    }
    // A cached picture answers inside loadImage. The destructor cancels the
    // wait, so the completion never runs on a photo that is gone.
    auto finished = std::make_shared<bool>(false);
    auto op = ImageManager::shared().loadImage(
        url_.value_or(""), ImageOptions::None,
        [this, finished, done](const ui::Image& image, const std::optional<fnd::Error>&, ImageCacheType,
                               const std::string&) {
            *finished = true;
            // A failed load also ends as loaded, with whatever image came, perhaps an empty one;
            // callers must test image() as well as isLoaded(). The state is set before `done`
            // runs, because `done` reads it.
            image_ = image;
            loaded_ = true;
            operation_.reset();
            if (done)
                done();
        },
        std::move(sizing));
    // When the answer came inside loadImage, the operation is already over. Storing it now would
    // make the photo look busy, and after an unload() the next load() would return without
    // fetching.
    if (!*finished)
        operation_ = std::move(op);
}

void BrowserPhoto::cancel()
{
    // The member is emptied before the operation is told to cancel, so anything that reaches this
    // photo meanwhile sees no load under way.
    if (auto op = std::exchange(operation_, nullptr))
        op->cancel();
}

void BrowserPhoto::unload()
{
    cancel();
    // A photo made from an image has no address to fetch it from again, so its picture is kept.
    // One with a URL goes back to unloaded, and a later load() brings it back.
    if (!url_)
        return;
    image_ = {};
    loaded_ = false;
}

// ---- pages

namespace {

// The root view tells its screen when its size changed.
class BrowserView : public ui::View {
public:
    std::function<void()> onLayout;
    void layoutSubviews() override
    {
        ui::View::layoutSubviews();
        if (onLayout)
            onLayout();
    }
};

} // namespace

struct PhotoBrowser::Page {
    std::size_t index = 0;
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::ActivityIndicatorView> spinner;
    std::shared_ptr<BrowserPhoto> photo;
};

PhotoBrowser::PhotoBrowser() = default;

PhotoBrowser::~PhotoBrowser()
{
    // Photos of pages no longer tiled were unloaded when those pages went, so the remaining pages
    // are enough here. The caller may hold the photos longer than the browser lives.
    for (auto& page : visible_)
        if (page->photo)
            page->photo->unload();
}

std::shared_ptr<PhotoBrowser> PhotoBrowser::make(std::weak_ptr<PhotoBrowserDelegate> delegate)
{
    auto browser = std::make_shared<PhotoBrowser>();
    browser->setDelegate(std::move(delegate));
    return browser;
}

void PhotoBrowser::loadView()
{
    auto root = std::make_shared<BrowserView>();
    // The browser owns its root view and the view owns this callback; a strong reference here
    // would keep both alive forever.
    std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    root->onLayout = [weak] {
        if (auto self = weak.lock())
            self->layoutPages();
    };
    setView(root);
}

void PhotoBrowser::viewDidLoad()
{
    auto root = view();
    root->setBackgroundColor(ui::Color::black());
    pages_ = ui::ScrollView::make(root->bounds());
    pages_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    pages_->setPagingEnabled(true);
    pages_->setShowsHorizontalScrollIndicator(false);
    pages_->setShowsVerticalScrollIndicator(false);
    pages_->setBackgroundColor(ui::Color::black());
    pages_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedAs<PhotoBrowser>()));
    pages_->setIdentifier("photoBrowserPages");
    root->addSubview(pages_);

    std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapPhoto();
    });
    pages_->addGestureRecognizer(tap);

    // This comes last because layoutPages does nothing until `pages_` exists. An index chosen
    // before the view was loaded is still in `current_` and is kept, clamped to the new count.
    reloadData();
}

void PhotoBrowser::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    layoutPages();
}

void PhotoBrowser::updateBarItems()
{
    std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    auto done = ui::BarButtonItem::withTitle(std::string(kDoneTitle), ui::BarButtonItemStyle::Done,
                                             [weak](ui::BarButtonItem&) {
                                                 if (auto self = weak.lock())
                                                     self->pressDone();
                                             });
    std::vector<std::shared_ptr<ui::BarButtonItem>> items{done};
    auto shown = photo(current_);
    // Save is offered only when there is a picture to save, so it is absent during a load and
    // after a failed one.
    if (shown && shown->isLoaded() && shown->image())
        items.push_back(ui::BarButtonItem::withTitle(std::string(kSaveTitle), ui::BarButtonItemStyle::Plain,
                                                     [weak](ui::BarButtonItem&) {
                                                         if (auto self = weak.lock())
                                                             self->tapSave();
                                                     }));
    const auto& current = navigationItem()->rightBarButtonItems();
    // Comparing sizes is enough, since the list is either Done alone or Done and Save. Old buttons
    // stay right after a page change, because tapSave looks up the current photo when it is
    // pressed.
    if (current.size() == items.size())
        return; // the same items: nothing moves under the finger
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void PhotoBrowser::reloadData()
{
    for (auto& page : visible_) {
        if (page->photo)
            page->photo->unload();
        page->view->removeFromSuperview();
    }
    visible_.clear();
    photos_.clear();
    auto d = delegate_.lock();
    count_ = d ? d->numberOfPhotos(*this) : 0;
    // The slots start empty; photo() asks the delegate for each one when it is first needed.
    photos_.resize(count_);
    // The page stays where it was if it can: index 4 stays 4 among six photos but becomes 2 among
    // three. The zero case is apart because `count_ - 1` would wrap around.
    current_ = count_ == 0 ? 0 : std::min(current_, count_ - 1);
    if (isViewLoaded()) {
        // No real width equals -1, so layoutPages does its full work even though the screen's
        // width is unchanged.
        laidOutWidth_ = -1;
        layoutPages();
        updateBarItems();
    }
    updateTitle();
}

void PhotoBrowser::setCurrentPhotoIndex(std::size_t index)
{
    if (count_ == 0 && !isViewLoaded()) {
        // Not asked yet: keep it and clamp once the photos are counted.
        auto d = delegate_.lock();
        count_ = d ? d->numberOfPhotos(*this) : 0;
        photos_.resize(count_);
    }
    current_ = count_ == 0 ? 0 : std::min(index, count_ - 1);
    if (isViewLoaded()) {
        // With the flag up, scrollViewDidScroll ignores this offset; tiles, title and buttons are
        // updated below instead, even when the index stays the same.
        settingOffset_ = true;
        pages_->setContentOffset({pages_->bounds().width() * static_cast<double>(current_), 0});
        settingOffset_ = false;
        tilePages();
        updateBarItems();
    }
    updateTitle();
}

std::shared_ptr<BrowserPhoto> PhotoBrowser::photo(std::size_t index)
{
    if (index >= count_)
        return nullptr;
    // A photo is asked for once and then kept until reloadData. If the delegate gives none, the
    // slot stays empty and the next call asks again.
    if (!photos_[index])
        if (auto d = delegate_.lock())
            photos_[index] = d->photoAtIndex(*this, index);
    return photos_[index];
}

void PhotoBrowser::layoutPages()
{
    if (!pages_)
        return;
    const ui::Rect bounds = view()->bounds();
    pages_->setFrame(bounds);
    const double width = bounds.width();
    // Layout passes come often, and resetting the offset in each would pull the pages back during
    // a swipe. Only a new width changes where pages lie.
    if (width == laidOutWidth_)
        return;
    laidOutWidth_ = width;
    settingOffset_ = true;
    pages_->setContentSize({width * static_cast<double>(count_), bounds.height()});
    // The offset is worked out anew from the index, so the same photo stays in view: page 2 lies
    // at 640 when the width is 320 and at 1136 when it is 568.
    pages_->setContentOffset({width * static_cast<double>(current_), 0});
    settingOffset_ = false;
    for (auto& page : visible_)
        page->view->setFrame({width * static_cast<double>(page->index), 0, width, bounds.height()});
    tilePages();
}

void PhotoBrowser::tilePages()
{
    if (!pages_ || count_ == 0)
        return;
    // The window is the current page and one on either side, cut at the ends: of five photos,
    // index 0 gives 0 to 1, index 2 gives 1 to 3, index 4 gives 3 to 4. The return above for no
    // photos keeps `count_ - 1` from wrapping around.
    const std::size_t first = current_ == 0 ? 0 : current_ - 1;
    const std::size_t last = std::min(count_ - 1, current_ + 1);
    // Pages that left the neighbourhood go, with their loads and pictures:
    // the photos are the caller's, which may keep them while it shows.
    visible_.erase(std::remove_if(visible_.begin(), visible_.end(),
                                  [&](const std::unique_ptr<Page>& page) {
                                      if (page->index >= first && page->index <= last)
                                          return false;
                                      if (page->photo)
                                          page->photo->unload();
                                      page->view->removeFromSuperview();
                                      return true;
                                  }),
                   visible_.end());
    const ui::Rect bounds = pages_->bounds();
    for (std::size_t i = first; i <= last; ++i) {
        // Pages that stay in the window are left alone, with their pictures and any running load.
        if (std::any_of(visible_.begin(), visible_.end(), [&](const auto& p) { return p->index == i; }))
            continue;
        auto page = std::make_unique<Page>();
        page->index = i;
        page->view = ui::View::make({bounds.width() * static_cast<double>(i), 0, bounds.width(), bounds.height()});
        // Only the height is flexible, since layoutPages sets each page's position and width from
        // its index.
        page->view->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
        page->imageView = ui::ImageView::make(page->view->bounds());
        page->imageView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        page->imageView->setContentMode(photoContentMode());
        page->imageView->setClipsToBounds(true);
        page->view->addSubview(page->imageView);
        page->spinner = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::WhiteLarge);
        page->spinner->setCenter({bounds.width() / 2, bounds.height() / 2});
        page->spinner->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                           ui::Autoresizing::FlexibleTopMargin |
                                           ui::Autoresizing::FlexibleBottomMargin);
        page->view->addSubview(page->spinner);
        page->photo = photo(i);
        pages_->addSubview(page->view);
        // The page must be in `visible_` before it is filled: a cached picture answers inside
        // load(), and the callback finds its page by searching that list. The reference stays good
        // because moving the unique_ptr does not move the Page.
        Page& raw = *page;
        visible_.push_back(std::move(page));
        fillPage(raw);
    }
}

void PhotoBrowser::fillPage(Page& page)
{
    if (!page.photo) {
        page.spinner->stopAnimating();
        return;
    }
    if (page.photo->isLoaded()) {
        showPhoto(page);
        return;
    }
    // The spinner starts before the load, because a cached picture may call showPhoto, which stops
    // it, before load() returns. In the other order it would go on turning over the picture.
    page.spinner->startAnimating();
    std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    const std::size_t index = page.index;
    // The callback keeps the index and not the page, since the page may be gone or built anew by
    // the time the picture comes. The buttons change only for the current photo, as a neighbour's
    // load does not affect Save.
    page.photo->load([weak, index] {
        auto self = weak.lock();
        if (!self)
            return;
        for (auto& p : self->visible_)
            if (p->index == index)
                self->showPhoto(*p);
        if (index == self->current_)
            self->updateBarItems();
    }, drawnSizing(*page.imageView));
}

void PhotoBrowser::showPhoto(Page& page)
{
    ui::Image image = page.photo->image();
    // With no image the page shows the failure picture, centred at its own size instead of
    // stretched to the screen. The mode is set back when a real picture is shown.
    page.imageView->setContentMode(image ? photoContentMode() : ui::ContentMode::Center);
    page.imageView->setImage(image ? std::move(image) : ui::failedPicture());
    page.spinner->stopAnimating();
}

ui::ContentMode PhotoBrowser::photoContentMode() const
{
    // Filling covers the page and crops what overhangs, which is why the image view clips; fitting
    // shows the whole picture and may leave black bands.
    return zoomPhotosToFill ? ui::ContentMode::ScaleAspectFill : ui::ContentMode::ScaleAspectFit;
}

void PhotoBrowser::updateTitle()
{
    if (count_ == 0) {
        setTitle({});
        return;
    }
    // Indexes count from 0 and the title from 1: index 0 of 5 reads "1 / 5".
    setTitle(std::to_string(current_ + 1) + " / " + std::to_string(count_));
}

void PhotoBrowser::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (settingOffset_ || count_ == 0)
        return;
    const double width = scrollView.bounds().width();
    if (width <= 0)
        return;
    // The nearest page wins, so the change comes halfway through a swipe: at width 320, offset 470
    // gives 1.47 and page 1, offset 500 gives 1.56 and page 2. Pulling past the first page can
    // round to -1, so the clamp comes before the cast to an unsigned type.
    const double position = std::round(scrollView.contentOffset().x / width);
    const std::size_t index =
        static_cast<std::size_t>(std::clamp(position, 0.0, static_cast<double>(count_ - 1)));
    // Scrolling reports many offsets within one page; the work below is done once for each change
    // of page.
    if (index == current_)
        return;
    current_ = index;
    tilePages();
    updateTitle();
    updateBarItems();
}

void PhotoBrowser::setControlsHidden(bool hidden)
{
    // The state is kept even without a navigation controller, so that taps go on alternating.
    controlsHidden_ = hidden;
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(hidden, true);
}

void PhotoBrowser::tapPhoto()
{
    if (alwaysShowControls)
        return;
    setControlsHidden(!controlsHidden_);
}

void PhotoBrowser::showPage(std::size_t index) { setCurrentPhotoIndex(index); }

void PhotoBrowser::pressDone()
{
    // This reference keeps the browser alive to the end of the method, even if dismissing it
    // releases its other owners.
    auto self = sharedAs<PhotoBrowser>();
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

// True means that a save was started, not that it succeeded; the outcome comes later as a notice
// on the screen. False means that the current photo has no picture to save.
bool PhotoBrowser::tapSave()
{
    auto shown = photo(current_);
    if (!shown || !shown->isLoaded() || !shown->image())
        return false;
    std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    auto saved = [weak](const std::optional<std::filesystem::path>& file, const std::optional<fnd::Error>&) {
        if (auto self = weak.lock())
            self->showNotice(file ? kSavedText : kSaveFailedText);
    };
    // A photo without a URL has no downloaded bytes, so its image is encoded as PNG.
    if (!shown->url()) {
        PhotoAlbum::save(shown->image(), saved);
        return true;
    }
    // The page shows a copy decoded at the screen's size: the album keeps the
    // photo as it was downloaded, never decoded again (a phone's 48-MP photo
    // is more than a decode may hold).
    std::string problem;
    const auto bytes =
        fnd::readFileWithin(ImageCache::shared().diskPath(*shown->url()), net::kMaxReplyBytes, &problem);
    if (!bytes)
        fnd::logWarning("the photo's downloaded bytes are not at hand" + (problem.empty() ? "" : ": " + problem));
    // If the bytes could not be read, an empty string goes on in their place, and the failure
    // reaches the user through the same callback as other failed saves.
    PhotoAlbum::saveData(bytes.value_or(std::string()), saved);
    return true;
}

void PhotoBrowser::showNotice(std::string_view text)
{
    if (!isViewLoaded())
        return;
    auto host = view();
    // An earlier notice goes at once, without animation, so that two quick saves do not stack
    // their texts.
    ProgressHUD::hideAllHUDsForView(host, false);
    auto hud = ProgressHUD::showHUDAddedTo(host, true);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(std::string(text));
    hud->setRemoveFromSuperViewOnHide(true);
    // Touches pass through the notice, so the user can go on swiping while it shows.
    hud->setUserInteractionEnabled(false);
    hud->hide(true, kNoticeSeconds);
}

std::vector<std::size_t> PhotoBrowser::visiblePageIndexes() const
{
    std::vector<std::size_t> out;
    for (const auto& page : visible_)
        out.push_back(page->index);
    // `visible_` is in the order the pages were made: going from page 2 back to page 1 turns 1, 2,
    // 3 into 1, 2, 0. Sorting gives 0, 1, 2.
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<BrowserPhoto> PhotoBrowser::photoOfPage(std::size_t index) const
{
    // Unlike photo(), this does not ask the delegate: a photo not fetched yet gives null, as does
    // an index out of range.
    return index < photos_.size() ? photos_[index] : nullptr;
}

} // namespace kit

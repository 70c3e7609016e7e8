#pragma once

#include "platform/kit/WebImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class BarButtonItem;
}

namespace kit {

// One picture of a photo browser: from an address (loaded when its page is
// near) or an image at hand.
class BrowserPhoto {
public:
    static std::shared_ptr<BrowserPhoto> withURL(std::string url);
    static std::shared_ptr<BrowserPhoto> withImage(ui::Image image);
    ~BrowserPhoto();

    const std::optional<std::string>& url() const { return url_; }
    // The picture once it arrived (null before, and when it could not be had).
    const ui::Image& image() const { return image_; }
    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return operation_ != nullptr; }

    // Starts loading unless loaded or loading, decoded as `sizing` asks
    // (whole without one); `done` runs when it ends.
    void load(std::function<void()> done, ImageSizing sizing = {});
    // Drops a running load (a later load() starts again).
    void cancel();
    // Drops a running load and a picture from an address, which a later
    // load() takes again from the caches.
    void unload();

private:
    std::optional<std::string> url_;
    ui::Image image_;
    bool loaded_ = false;
    std::shared_ptr<ImageOperation> operation_;
};

class PhotoBrowser;

class PhotoBrowserDelegate {
public:
    virtual ~PhotoBrowserDelegate() = default;
    virtual std::size_t numberOfPhotos(PhotoBrowser&) = 0;
    // None past the end.
    virtual std::shared_ptr<BrowserPhoto> photoAtIndex(PhotoBrowser&, std::size_t index) = 0;
};

// A full-screen browser of pictures, shown in a navigation controller: a
// horizontally paged scroll view of aspect-fit pictures, each with a spinner
// until it arrives; only the current page and its neighbours load. The title
// reads "3 / 12"; "完成" dismisses the navigation controller it was presented
// in; "保存" beside it, shown once the photo has arrived, saves it to the
// album; a tap shows or hides the bars unless they are always shown. A photo
// that fails (refused as too large, or no picture) shows the failed-picture
// look (ui::failedPicture) in the middle of its page, without "保存".
class PhotoBrowser : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    PhotoBrowser();
    ~PhotoBrowser() override;
    static std::shared_ptr<PhotoBrowser> make(std::weak_ptr<PhotoBrowserDelegate> delegate);
    const char* className() const override { return "PhotoBrowser"; }

    static constexpr std::string_view kDoneTitle = "完成";
    static constexpr std::string_view kSaveTitle = "保存";
    static constexpr std::string_view kSavedText = "保存成功";
    static constexpr std::string_view kSaveFailedText = "保存失败";
    static constexpr double kNoticeSeconds = 1.5;

    void setDelegate(std::weak_ptr<PhotoBrowserDelegate> delegate) { delegate_ = std::move(delegate); }

    // Options, as the caller sets them before showing the browser.
    bool displayActionButton = true;
    bool displayNavArrows = false;
    bool displaySelectionButtons = false;
    bool enableGrid = true;
    bool zoomPhotosToFill = true;
    bool alwaysShowControls = false;
    bool enableSwipeToDismiss = true;

    // Clamped to the photos there are.
    void setCurrentPhotoIndex(std::size_t index);
    std::size_t currentIndex() const { return current_; }
    std::size_t photoCount() const { return count_; }
    // Asks the delegate again.
    void reloadData();
    bool areControlsHidden() const { return controlsHidden_; }

    // ---- test driver
    void showPage(std::size_t index);
    void pressDone();
    // "保存": the shown photo into the album, then "保存成功" or "保存失败".
    // False when it is not there to save (the item is not shown then).
    bool tapSave();
    void tapPhoto();
    // The photos of the pages shown now (current and neighbours), by index.
    std::vector<std::size_t> visiblePageIndexes() const;
    std::shared_ptr<BrowserPhoto> photoOfPage(std::size_t index) const;

    // ui::ViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ui::ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    struct Page;
    void updateBarItems();
    void layoutPages();
    void tilePages();
    void updateTitle();
    std::shared_ptr<BrowserPhoto> photo(std::size_t index);
    void fillPage(Page& page);
    void showPhoto(Page& page);
    ui::ContentMode photoContentMode() const;
    void setControlsHidden(bool hidden);
    void showNotice(std::string_view text);

    std::weak_ptr<PhotoBrowserDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> pages_;
    std::vector<std::unique_ptr<Page>> visible_;
    std::vector<std::shared_ptr<BrowserPhoto>> photos_; // asked once each
    std::size_t count_ = 0;
    std::size_t current_ = 0;
    bool controlsHidden_ = false;
    bool settingOffset_ = false;
    double laidOutWidth_ = -1;
};

} // namespace kit

/*
 * Builds the two screens of a picture picker and carries a chosen picture from them to the
 * delegate. Loading the view, or changing the source type afterwards, fills the list of shown
 * paths and replaces the navigation stack with a grid or a viewfinder screen built from it. The
 * screens keep no link to the picker: on a tap they find it through their navigation controller
 * and call pickImageAtIndex or cancel. A pick indexes the shown list, decodes that file, and
 * either hands over a MediaInfo or shows an alert.
 */
#include "platform/ui/ImagePickerController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrontScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/PhotoGridView.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

constexpr double kCameraBarHeight = 96;
constexpr double kShutterSide = 66;

// Each opening of the camera shows the next picture of its folder.
std::size_t& cameraShots()
{
    // One counter for the whole process, so a new picker goes on where the last one stopped. It is
    // returned by reference so that callers can advance or reset it.
    static std::size_t shots = 0;
    return shots;
}

std::optional<std::filesystem::path> cameraFolder()
{
    auto folder = fnd::Settings::value(ImagePickerController::kCameraFolderSetting);
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as no folder instead of
    // throwing. An unset or empty setting ends the same way.
    if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, ec))
        return std::nullopt;
    return std::filesystem::path(*folder);
}

std::shared_ptr<ImagePickerController> pickerOf(const ViewController& screen)
{
    // Null when the screen is in no navigation controller or in one of another kind, so callers
    // test the result before using it.
    return std::dynamic_pointer_cast<ImagePickerController>(screen.navigationController());
}

class LibraryScreen : public ViewController {
public:
    explicit LibraryScreen(std::vector<std::filesystem::path> photos) : photos_(std::move(photos)) {}
    const char* className() const override { return "ImagePickerLibraryScreen"; }

    void loadView() override
    {
        auto grid = PhotoGridView::make(Screen::main().bounds());
        grid->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        grid->setPhotos(photos_);
        // The grid belongs to this screen's view, so a handler holding the screen strongly would
        // make the two keep each other alive. A tap after the screen is gone does nothing.
        std::weak_ptr<ViewController> weak = sharedAs<ViewController>();
        grid->setSelectHandler([weak](int index) {
            if (auto self = weak.lock())
                if (auto picker = pickerOf(*self))
                    picker->pickImageAtIndex(index);
        });
        setView(grid);
    }

    void viewDidLoad() override
    {
        setTitle(std::string(ImagePickerController::kLibraryTitle));
        std::weak_ptr<ViewController> weak = sharedAs<ViewController>();
        navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle(
            std::string(ImagePickerController::kCancelTitle), BarButtonItemStyle::Plain, [weak](BarButtonItem&) {
                if (auto self = weak.lock())
                    if (auto picker = pickerOf(*self))
                        picker->cancel();
            }));
    }

private:
    // A copy of the picker's shown list in the same order: the index the grid reports is used
    // unchanged in the picker's own list.
    std::vector<std::filesystem::path> photos_;
};

class CameraScreen : public ViewController {
public:
    explicit CameraScreen(std::optional<std::filesystem::path> picture) : picture_(std::move(picture)) {}
    const char* className() const override { return "ImagePickerCameraScreen"; }

    void loadView() override
    {
        const Rect b = Screen::main().bounds();
        auto root = View::make(b);
        root->setBackgroundColor(Color::black());
        // The viewfinder fills what lies between the status bar's height and the 96-point camera
        // bar. Without a picture it stays empty over the black root.
        auto finder = ImageView::make(Rect{0, Screen::kStatusBarHeight, b.width(),
                                           b.height() - Screen::kStatusBarHeight - kCameraBarHeight});
        finder->setContentMode(ContentMode::ScaleAspectFill);
        finder->setClipsToBounds(true);
        finder->setIdentifier("viewfinder");
        if (picture_)
            finder->setImage(PhotoAlbum::loadPicture(*picture_));
        root->addSubview(finder);

        std::weak_ptr<ViewController> weak = sharedAs<ViewController>();
        // Centred across the screen and within the bar: (96 - 66) / 2 leaves 15 points above and
        // below.
        auto shutter = Button::make(Rect{(b.width() - kShutterSide) / 2,
                                         b.height() - kCameraBarHeight + (kCameraBarHeight - kShutterSide) / 2,
                                         kShutterSide, kShutterSide});
        shutter->setBackgroundColor(Color::white());
        // A radius of half the side turns the square button into a circle.
        shutter->layer().cornerRadius = kShutterSide / 2;
        shutter->layer().borderWidth = 4;
        shutter->layer().borderColor = Color::white(0.6, 1);
        shutter->setTitle(std::string(ImagePickerController::kShootTitle), ControlState::Normal);
        shutter->setTitleColor(Color::black(), ControlState::Normal);
        shutter->addAction(
            [weak](Control&) {
                // The index is ignored for the camera, which has at most one picture, so 0 also
                // works when the folder is empty.
                if (auto self = weak.lock())
                    if (auto picker = pickerOf(*self))
                        picker->pickImageAtIndex(0);
            },
            ControlEvent::TouchUpInside);
        root->addSubview(shutter);

        auto cancel = Button::make(Rect{10, b.height() - kCameraBarHeight + (kCameraBarHeight - 44) / 2, 64, 44});
        cancel->setTitle(std::string(ImagePickerController::kCancelTitle), ControlState::Normal);
        cancel->setTitleColor(Color::white(), ControlState::Normal);
        cancel->addAction(
            [weak](Control&) {
                if (auto self = weak.lock())
                    if (auto picker = pickerOf(*self))
                        picker->cancel();
            },
            ControlEvent::TouchUpInside);
        root->addSubview(cancel);
        setView(root);
    }

    bool prefersStatusBarHidden() const override { return true; }

private:
    std::optional<std::filesystem::path> picture_;
};

} // namespace

Image MediaInfo::image(std::string_view key) const
{
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    auto it = images_.find(key);
    return it == images_.end() ? Image() : it->second;
}

std::optional<std::string> MediaInfo::text(std::string_view key) const
{
    auto it = texts_.find(key);
    if (it == texts_.end())
        return std::nullopt;
    return it->second;
}

bool MediaInfo::has(std::string_view key) const { return images_.count(key) > 0 || texts_.count(key) > 0; }

MediaInfo MediaInfo::forPicture(Image picture)
{
    MediaInfo info;
    // The media type is set even when the picture is null, so a receiver must check for the
    // original image and not take it from the type.
    info.setText(kImagePickerMediaType, std::string(kMediaTypeImage));
    if (picture)
        info.setImage(kImagePickerOriginalImage, std::move(picture));
    return info;
}

void ImagePickerControllerDelegate::didCancel(ImagePickerController& picker) { picker.dismissViewController(true); }

ImagePickerController::ImagePickerController() = default;
ImagePickerController::~ImagePickerController() = default;

std::shared_ptr<ImagePickerController> ImagePickerController::make() { return std::make_shared<ImagePickerController>(); }

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type)
{
    // Both album sources share one answer; only the camera depends on its folder setting.
    if (type == ImagePickerSourceType::Camera)
        return cameraFolder().has_value();
    return PhotoAlbum::isAvailable();
}

void ImagePickerController::setSourceType(ImagePickerSourceType type)
{
    sourceType_ = type;
    // Before the view is loaded the type is only remembered, and viewDidLoad installs the screen
    // once. Afterwards each call rebuilds it, even for the same type, which moves a camera on to
    // its next picture.
    if (isViewLoaded())
        installSourceScreen();
}

void ImagePickerController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    navigationBar()->setTranslucent(false);
    installSourceScreen();
}

void ImagePickerController::installSourceScreen()
{
    if (sourceType_ == ImagePickerSourceType::Camera) {
        // The list may still hold the library's photos from an earlier source type, and the camera
        // must show none of them.
        shown_.clear();
        if (auto folder = cameraFolder()) {
            auto pictures = PhotoAlbum::picturesIn(*folder);
            // The counter wraps over the folder: with 3 pictures and a count of 4, 4 % 3 picks
            // index 1 and the count becomes 5. The check for an empty folder also keeps the
            // remainder from dividing by zero, and leaves the count alone.
            if (!pictures.empty())
                shown_.push_back(pictures[cameraShots()++ % pictures.size()]);
        }
        // The camera screen draws its own cancel button, so the bar is hidden here and must be
        // shown again for the library.
        setNavigationBarHidden(true, false);
        setViewControllers({std::make_shared<CameraScreen>(shown_.empty() ? std::nullopt
                                                                          : std::optional(shown_.front()))},
                           false);
        return;
    }
    shown_ = PhotoAlbum::photos();
    setNavigationBarHidden(false, false);
    setViewControllers({std::make_shared<LibraryScreen>(shown_)}, false);
}

std::shared_ptr<ImagePickerController> ImagePickerController::front()
{
    return frontPresented<ImagePickerController>();
}

bool ImagePickerController::pickImageAtIndex(int index)
{
    // viewDidLoad fills the shown list, so a pick made before the picker is on screen would
    // otherwise find it empty.
    loadViewIfNeeded();
    const bool camera = sourceType_ == ImagePickerSourceType::Camera;
    if (camera && shown_.empty()) {
        pickImage(Image()); // an empty camera folder takes a picture of nothing
        return true;
    }
    // Valid indices run from 0 to size - 1: with 3 photos, 3 and -1 both give false. The size is
    // cast to int so that a negative index is compared as signed.
    if (!camera && (index < 0 || index >= static_cast<int>(shown_.size())))
        return false;
    // Refers into the shown list, which installing another source replaces, so it is not used once
    // the delegate has been called.
    const std::filesystem::path& path = shown_[camera ? 0 : static_cast<std::size_t>(index)];
    Image picture = PhotoAlbum::loadPicture(path);
    if (!picture) {
        // Its decode logged why; the member picks another.
        fnd::logWarning("a picked picture cannot be used: " + path.filename().string());
        AlertView::make(std::nullopt, std::string(kUnusableText), {}, std::string(kUnusableButton))->show();
        return true;
    }
    pickImage(std::move(picture));
    return true;
}

void ImagePickerController::pickImage(Image image)
{
    // Keeps the picker alive through the call, since a delegate that dismisses it may drop the
    // last other reference. With no delegate the picture is dropped and the picker stays up.
    auto self = sharedAs<ImagePickerController>();
    if (auto d = pickerDelegate_.lock())
        d->didFinishPickingMediaWithInfo(*this, MediaInfo::forPicture(std::move(image)));
}

void ImagePickerController::cancel()
{
    // Held for the same reason as in pickImage. Unlike there, a missing or expired delegate still
    // has an effect: the picker dismisses itself.
    auto self = sharedAs<ImagePickerController>();
    if (auto d = pickerDelegate_.lock())
        d->didCancel(*this);
    else
        dismissViewController(true);
}

void ImagePickerController::resetForTesting() { cameraShots() = 0; }

} // namespace ui

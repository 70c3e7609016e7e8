/*
 * Lets a screen obtain a picture from the camera or the album. Each screen gets one helper, made
 * on first use and kept in a table until the screen is destroyed; it stores the callback and acts
 * as delegate of the sheet and the pickers. A sheet choice leads to showPhoto, the picker reports
 * to the helper, and the helper closes the picker before it calls back. Set the callback before
 * the picture arrives, or the picture is dropped.
 */
#include "app/shell/categories/UIViewController+Camera.h"

#include "app/shell/kit/Tools.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <unordered_map>

namespace UIViewController_Camera {
namespace {

// What one screen needs while it offers pictures: its callback, and the
// delegate of its sheet and pickers (they hold delegates weakly).
class CameraHelper : public ui::ActionSheetDelegate, public ui::ImagePickerControllerDelegate {
public:
    // The screen is held weakly because its own destruction is what removes the helper; a strong
    // pointer would keep both alive for good.
    explicit CameraHelper(const std::shared_ptr<ui::ViewController>& screen) : screen_(screen) {}

    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int index) override
    {
        auto screen = screen_.lock();
        if (!screen)
            return;
        // Indexes follow the order of the titles in showCameraActionSheet; another index, such as
        // that of cancel, does nothing.
        if (index == 0)
            takePhoto(screen);
        else if (index == 1)
            localPhoto(screen);
    }

    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info) override
    {
        const ui::Image original = info.image(ui::kImagePickerOriginalImage);
        std::weak_ptr<ui::ViewController> weak = screen_;
        // The picture is copied into the closure, since the media info is only a reference and the
        // closing is animated.
        picker.dismissViewController(true, [weak, original] {
            auto screen = weak.lock();
            if (!screen || !original)
                return;
            // Looked up after the picker has closed, so the callback set last is the one that
            // runs. It is a copy, so it may replace itself while running.
            if (auto callback = getCameraImage(*screen))
                callback(original);
        });
    }

    GetCameraImage callback;
    std::shared_ptr<ui::ActionSheet> sheet;

private:
    std::weak_ptr<ui::ViewController> screen_;
};

// Main thread only, as every screen.
std::unordered_map<const ui::ViewController*, std::shared_ptr<CameraHelper>>& helpers()
{
    static std::unordered_map<const ui::ViewController*, std::shared_ptr<CameraHelper>> table;
    return table;
}

CameraHelper& helperOf(const std::shared_ptr<ui::ViewController>& screen)
{
    auto& table = helpers();
    auto it = table.find(screen.get());
    if (it == table.end()) {
        it = table.emplace(screen.get(), std::make_shared<CameraHelper>(screen)).first;
        const ui::ViewController* key = screen.get();
        // The key is a bare address that a later screen may be given again, so the entry must go
        // with its screen.
        screen->addDestructionHandler([key] { helpers().erase(key); });
    }
    return *it->second;
}

std::shared_ptr<CameraHelper> sharedHelperOf(const std::shared_ptr<ui::ViewController>& screen)
{
    // Makes the entry when it is absent, so at() below finds one.
    helperOf(screen);
    return helpers().at(screen.get());
}

} // namespace

void setGetCameraImage(const std::shared_ptr<ui::ViewController>& screen, GetCameraImage callback)
{
    if (screen)
        helperOf(screen).callback = std::move(callback);
}

GetCameraImage getCameraImage(const ui::ViewController& screen)
{
    auto it = helpers().find(&screen);
    return it == helpers().end() ? GetCameraImage{} : it->second->callback;
}

void showCameraActionSheet(const std::shared_ptr<ui::ViewController>& screen)
{
    if (!screen)
        return;
    auto helper = sharedHelperOf(screen);
    // The helper keeps the sheet alive after this call returns; a new sheet takes the place of the
    // former one.
    helper->sheet = ui::ActionSheet::make(std::nullopt, helper, std::string(kCancelTitle), std::nullopt,
                                          {std::string(kTakePhotoTitle), std::string(kLocalPhotoTitle)});
    auto view = screen->view();
    // The superview is preferred as host; a view that has none hosts the sheet itself.
    auto host = view->superview() ? view->superview() : view;
    helper->sheet->showInView(host);
}

void takePhoto(const std::shared_ptr<ui::ViewController>& screen)
{
    showPhoto(screen, ui::ImagePickerSourceType::Camera);
}

void localPhoto(const std::shared_ptr<ui::ViewController>& screen)
{
    showPhoto(screen, ui::ImagePickerSourceType::PhotoLibrary);
}

void showPhoto(const std::shared_ptr<ui::ViewController>& screen, ui::ImagePickerSourceType source)
{
    if (!screen)
        return;
    // Checked before a picker is made, as a device may lack the source, for instance a camera.
    if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
        Tools::showToastWithMessage(kNoCameraText);
        return;
    }
    auto picker = ui::ImagePickerController::make();
    picker->setDelegate(sharedHelperOf(screen));
    picker->setSourceType(source);
    picker->setVideoQuality(ui::ImagePickerQuality::Low);
    screen->presentViewController(picker, true);
}

} // namespace UIViewController_Camera

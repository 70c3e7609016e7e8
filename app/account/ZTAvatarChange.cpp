/*
 * Changes an avatar with two requests in a row: the picture is uploaded, then the id of the first
 * returned file is sent as an edit of the member's record. The callbacks of send report how that
 * ended, and adoptAccepted writes an accepted edit into the bound user and notifies listeners. Two
 * helpers put the round cropper on a navigation stack and take it off again.
 */
#include "app/account/ZTAvatarChange.h"

#include "app/account/BindedUser.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "app/shell/kit/Tools.h"

namespace ZTAvatarChange {

// `changed` is called without a check, and an empty std::function would throw, so it must be set;
// `failed` may be empty.
void send(const ui::Image& avatar, const std::optional<std::string>& place, const std::optional<std::string>& bucket,
          std::function<void(std::shared_ptr<ZTImageEntity>, net::JsonValue)> changed, std::function<void()> failed,
          NoFile noFile)
{
    // The toast takes the loading message down.
    auto fail = [failed](const fnd::Error& error) {
        // This handler serves both requests, so an edit that fails after a good upload shows the
        // upload text too.
        if (error.domain != ZTCommunityReply::kRefusedDomain)
            Tools::showToastWithMessage(kUploadFailedText);
        if (failed)
            failed();
    };
    ZTCommunityClient::requestForUploadImages(
        {avatar}, place, bucket, true, false,
        [changed = std::move(changed), fail, failed, noFile](std::shared_ptr<ZTUpLoadEntity> upload) {
            // A null reply, an empty list and a null first entry all count as no file. With
            // NoFile::Silent neither callback runs, so a caller that waits for one has to pass
            // Fails.
            if (!upload || upload->files.empty() || !upload->files.front()) {
                if (noFile == NoFile::Fails) {
                    Tools::showToastWithMessage(kUploadFailedText);
                    if (failed)
                        failed();
                }
                return;
            }
            // The reply handler holds the file too, so it is still there for `changed` when the
            // edit is answered.
            auto file = upload->files.front();
            ZTUserClient::requestForChangeUserInfo(
                file->id, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                [changed, file](net::JsonValue reply) { changed(file, std::move(reply)); }, fail);
        },
        fail);
}

void pushCircleCropper(ui::ViewController& screen, const ui::Image& picked, double side,
                       std::weak_ptr<kit::ImageCropViewControllerDelegate> delegate)
{
    auto nav = screen.navigationController();
    if (!nav || !picked)
        return;
    auto cropper = kit::ImageCropViewController::make(picked, kit::ImageCropMode::Circle, {side, side});
    cropper->setDelegate(std::move(delegate));
    nav->pushViewController(cropper, true);
}

void popCropper(kit::ImageCropViewController& cropper)
{
    if (auto nav = cropper.navigationController())
        nav->popViewController(true);
}

void adoptAccepted(const ZTImageEntity& file, const fnd::Json* reply)
{
    Tools::hideHudMessage();
    Tools::showToastWithMessage(kChangedText);
    // A file without an id gives a null Json. Both values are named locals because adoptEdit takes
    // their addresses.
    const fnd::Json id = file.id ? fnd::Json(*file.id) : fnd::Json();
    const fnd::Json uploaded = file.toDictionary();
    gBindedUser.adoptEdit(reply, "avatar_id", &id);
    gBindedUser.adoptEdit(reply, "avatar", &uploaded);
    // Posted last, so listeners that read gBindedUser find the new avatar there.
    fnd::NotificationCenter::defaultCenter().post(ZTNewLoginViewController::kLoginStatusChangedNotification);
}

} // namespace ZTAvatarChange

#include "app/account/ZTAvatarChange.h"

#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "platform/ui/Image.h"
#include "app/shell/kit/Tools.h"

namespace ZTAvatarChange {

void send(const ui::Image& avatar, const std::optional<std::string>& place, const std::optional<std::string>& bucket,
          std::function<void(std::shared_ptr<ZTImageEntity>, net::JsonValue)> changed, std::function<void()> failed)
{
    // The toast takes the loading message down.
    auto fail = [failed](const fnd::Error& error) {
        if (error.domain != ZTCommunityReply::kRefusedDomain)
            Tools::showToastWithMessage(kUploadFailedText);
        if (failed)
            failed();
    };
    ZTCommunityClient::requestForUploadImages(
        {avatar}, place, bucket, true, false,
        [changed = std::move(changed), fail](std::shared_ptr<ZTUpLoadEntity> upload) {
            if (!upload || upload->files.empty() || !upload->files.front())
                return;
            auto file = upload->files.front();
            ZTUserClient::requestForChangeUserInfo(
                file->id, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                [changed, file](net::JsonValue reply) { changed(file, std::move(reply)); }, fail);
        },
        fail);
}

} // namespace ZTAvatarChange

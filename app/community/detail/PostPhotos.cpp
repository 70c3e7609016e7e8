/*
 * Uploads a post's photos and turns the answer into one text of ids. The progress message goes up
 * before the request, whose outcome then leads either to `done` or to a failure path that never
 * calls it.
 */
#include "app/community/detail/PostPhotos.h"

#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "app/shell/kit/Tools.h"

namespace PostPhotos {

void upload(const std::vector<ui::Image>& photos, std::function<void(std::string imageIds)> done)
{
    Tools::showHudWithMessage(std::string(kSendingText));
    const std::size_t count = photos.size();
    auto failed = [] { Tools::showToastWithMessage(ZTCommunityClient::kSendFailedText); };
    // `done` moves into the success handler alone, while both handlers get a copy of `failed`.
    ZTCommunityClient::requestForUploadImages(
        photos, std::string(kPlace), std::string(kBucket), false, true,
        [count, failed, done = std::move(done)](std::shared_ptr<ZTUpLoadEntity> answer) {
            // The number of files must match the number of photos sent: two files for three photos
            // count as a failure.
            if (!answer || answer->code != 0 || answer->files.size() != count)
                return failed();
            std::string ids;
            for (const auto& file : answer->files) {
                // One file without an id drops the ids gathered so far, since `done` is called
                // after the loop has accepted every file.
                if (!file || !file->id || file->id->empty())
                    return failed();
                ids += *file->id + ",";
            }
            if (done)
                done(std::move(ids));
        },
        [failed](const fnd::Error& error) {
            // A refusal in the service's words is on the screen already.
            if (error.domain != ZTCommunityReply::kRefusedDomain || error.message.empty())
                failed();
        });
}

} // namespace PostPhotos

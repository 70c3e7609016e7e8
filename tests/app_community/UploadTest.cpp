// Image uploads: the multipart body, the heads-up, and the stored pictures
// with their thumbnails as the sandbox serves them.
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "app/shell/kit/Tools.h"
#include "platform/ui/Image.h"
#include "tests/app_community/CommunityTestSupport.h"
#include "tests/support/LoopbackFetch.h"

#include <map>

namespace {

using namespace commtest;
using pgtest::fetchBytes;
using std::nullopt;
using Text = std::optional<std::string>;

// The path part of an address of the sandbox.
std::string targetOf(const std::string& url)
{
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    // An address without a path asks for the root, and so does an empty text, which is what the
    // callers pass for a missing url.
    return slash == std::string::npos ? "/" : url.substr(slash);
}

class UploadTest : public CommunityTest {};

TEST_F(UploadTest, ImagesGoAsMultipartUnderTheirIndexedNames)
{
    // The three pictures differ in size, so comparing pixel sizes further down also shows that the
    // records come back in upload order.
    const std::vector<ui::Image> images = {
        ui::Image::withColor(ui::Color(0.8, 0.2, 0.2), {40, 30}),
        ui::Image::withColor(ui::Color(0.2, 0.6, 0.3), {16, 16}),
        ui::Image::withColor(ui::Color(0.1, 0.3, 0.9), {9, 21}),
    };
    auto o = std::make_shared<Outcome<ZTUpLoadEntity>>();
    ZTCommunityClient::requestForUploadImages(images, Text(ZTCommunityClient::kDefaultUploadPlace),
                                              Text(ZTCommunityClient::kDefaultUploadBucket), true, true,
                                              recordInto(o), failInto(o));
    // This has to be read before settle(), which lets the upload finish and with it the message
    // disappear.
    EXPECT_EQ(hudText(), "正在上传...");
    settle();
    EXPECT_FALSE(hasHUD());
    ASSERT_EQ(o->successes, 1);

    const auto request = last("storage/upload");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "POST");
    // Only the start is compared, since a multipart type is followed by its boundary.
    EXPECT_EQ(request->header("Content-Type").value_or("").rfind("multipart/form-data", 0), 0u);
    // The fields first, then the pictures.
    ASSERT_EQ(request->parts.size(), 6u);
    // Collecting the fields in a map leaves their order among themselves free; only their place
    // before the pictures is fixed.
    std::map<std::string, std::string> fields;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(request->parts[i].fileName.empty()) << request->parts[i].name;
        fields[request->parts[i].name] = request->parts[i].content;
    }
    EXPECT_EQ(fields, (std::map<std::string, std::string>{{"place", "3"}, {"bucket", "vorederi"}, {"is_watermark", "1"}}));
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Three fields come first, so picture 0 is part 3 and picture 2 is part 5, the last of the
        // six.
        const auto& part = request->parts[3 + i];
        SCOPED_TRACE(part.name);
        EXPECT_EQ(part.name, "image" + std::to_string(i));
        EXPECT_EQ(part.fileName, "image" + std::to_string(i) + ".jpg");
        EXPECT_EQ(part.contentType, "image/jpeg");
        // A PNG file begins with one non-text byte and then the letters PNG, hence the offset of
        // 1.
        EXPECT_EQ(part.content.substr(1, 3), "PNG"); // the bytes are PNG all the same
    }
    // The community headers stay off uploads.
    EXPECT_EQ(request->header("User-Agent").value_or("").find("PLUMGROVE/"), std::string::npos);

    // One record per picture, in order, each with its thumbnails, all served.
    ASSERT_NE(o->record, nullptr);
    ASSERT_EQ(o->record->files.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& file = o->record->files[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(file->id.has_value());
        EXPECT_EQ(file->get_pixel_size(), images[i].pixelSize());
        ASSERT_EQ(file->thumbs.size(), 2u);
        ASSERT_TRUE(file->url.has_value());
        // The bytes get a name inside the lambda because begin and end must belong to the same
        // fetched buffer; two calls of fetchBytes would give iterators of two buffers.
        const auto full = ui::Image::fromData(
            [&] { auto b = fetchBytes(server->port(), targetOf(*file->url)); return std::vector<std::uint8_t>(b.begin(), b.end()); }());
        EXPECT_EQ(full.pixelSize(), images[i].pixelSize());
        for (const auto& thumb : file->thumbs) {
            const auto bytes = fetchBytes(server->port(), targetOf(thumb->url.value_or("")));
            const auto image = ui::Image::fromData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            EXPECT_EQ(image.pixelSize(), thumb->getPixelSize());
            // Adding 1 to a strict comparison allows equal widths: for the picture 9 wide, a
            // thumbnail of 9 passes and one of 10 fails.
            EXPECT_LT(image.pixelSize().width, images[i].pixelSize().width + 1);
        }
    }
    // The uploaded ids make a floor's pictures.
    auto post = std::make_shared<Outcome<ZTPostEntity>>();
    // Each id is followed by a comma, the last one too, the same form the reply and topic cases of
    // the request table send.
    const std::string ids = *o->record->files[0]->id + "," + *o->record->files[1]->id + ",";
    ZTCommunityClient::requestForReplyWithTopicId("5005", "成品图来了", Text(ids), 0, recordInto(post), failInto(post));
    settle();
    ASSERT_NE(post->record, nullptr);
    ASSERT_EQ(post->record->images.size(), 2u);
    EXPECT_EQ(post->record->images[1]->id, o->record->files[1]->id);
}

TEST_F(UploadTest, WithoutItsOwnMessageTheUploadStillHidesTheHeadsUpAndSendsNoPlace)
{
    // A message from elsewhere is put up first, so the test can see that the upload leaves it
    // alone while running and still removes it at the end.
    Tools::showHudWithMessage(std::string("别处的提示"));
    auto o = std::make_shared<Outcome<ZTUpLoadEntity>>();
    ZTCommunityClient::requestForUploadImages({ui::Image::withColor(ui::Color(1, 1, 0), {8, 8})}, nullopt, nullopt,
                                              false, false, recordInto(o), failInto(o));
    EXPECT_EQ(hudText(), "别处的提示");
    settle();
    EXPECT_EQ(o->successes, 1);
    EXPECT_FALSE(hasHUD());
    const auto request = last("storage/upload");
    ASSERT_TRUE(request.has_value());
    // Without place and bucket the parts are the watermark field and one picture. The field is
    // sent even when off, as "0".
    ASSERT_EQ(request->parts.size(), 2u);
    EXPECT_EQ(request->parts[0].name, "is_watermark");
    EXPECT_EQ(request->parts[0].content, "0");
}

TEST_F(UploadTest, SamplePicturesOfTopicsAreServedAsTheirRecordsSay)
{
    auto o = std::make_shared<Outcome<ZTTopicInfoEntity>>();
    ZTCommunityClient::requestForGetTopicInfo(Text("5001"), recordInto(o), failInto(o));
    waitFor([o] { return o->done(); });
    ASSERT_NE(o->record, nullptr);
    ASSERT_NE(o->record->topic, nullptr);
    ASSERT_EQ(o->record->topic->images.size(), 2u);
    for (const auto& picture : o->record->topic->images) {
        SCOPED_TRACE(picture->id.value_or(""));
        auto load = [&](const std::optional<std::string>& url) {
            const auto bytes = fetchBytes(server->port(), targetOf(url.value_or("")));
            return ui::Image::fromData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        };
        EXPECT_EQ(load(picture->url).pixelSize(), picture->get_pixel_size());
        // An empty list would let the loop below pass without checking a single thumbnail.
        ASSERT_FALSE(picture->thumbs.empty());
        for (const auto& thumb : picture->thumbs)
            EXPECT_EQ(load(thumb->url).pixelSize(), thumb->getPixelSize());
    }
}

} // namespace

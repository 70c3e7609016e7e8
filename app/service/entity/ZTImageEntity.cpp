#include "app/service/entity/ZTImageEntity.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NumberReading.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <limits>

const entity::FieldTable& ZTImageEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(mime),
        PG_FIELD(create_time),
        PG_FIELD(filename),
        PG_FIELD(uploader_id),
        PG_FIELD(size),
        PG_FIELD(status),
        PG_FIELD(thumbs),
        PG_FIELD(url),
        PG_FIELD(update_time),
        PG_FIELD(pixel_size),
        PG_FIELD(indexTag),
    });
    return table;
}

namespace {

// A pixel count given as a number or as a numeric text (as the thumbnails'
// sizes are); none for anything else, or beyond what a float holds.
std::optional<float> dimension(const fnd::Json& value)
{
    double number = 0;
    if (value.is_number())
        number = value.get<double>();
    else if (value.is_string())
        number = fnd::doubleValue(value.get_ref<const std::string&>());
    else
        return std::nullopt;
    if (!(number >= 0 && number <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

} // namespace

ui::Size ZTImageEntity::get_pixel_size() const
{
    const fnd::Json* list = pixel_size.get();
    if (!list || !list->is_array() || list->size() < 2)
        return {};
    const auto width = dimension((*list)[0]);
    const auto height = dimension((*list)[1]);
    if (!width || !height)
        return {};
    return {*width, *height};
}

bool ZTImageEntity::isGif() const { return mime == "image/gif"; }

std::optional<std::string> ZTImageEntity::getImageUrlStringWithSize(ui::Size pixels) const
{
    for (const auto& thumb : thumbs) {
        if (thumb && thumb->getPixelSize() == pixels)
            return thumb->url ? thumb->url : url;
    }
    return url;
}

float ZTImageEntity::scaleForThumbSize(const ZTThumbEntity& thumb)
{
    const ui::Size pixels = thumb.getPixelSize();
    return static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
}

namespace {

// Keeps the entries nearest to the wanted value: a strictly nearer entry
// replaces them, an equally near one joins them, a farther one (or one whose
// distance is not a number) is dropped. Distances are measured against the
// first kept entry, as floats.
template <typename Measure>
std::vector<const ZTThumbEntity*> nearest(const std::vector<const ZTThumbEntity*>& entries, float wanted,
                                          Measure measure)
{
    std::vector<const ZTThumbEntity*> kept;
    for (const ZTThumbEntity* entry : entries) {
        if (kept.empty()) {
            kept.push_back(entry);
            continue;
        }
        const float keptDistance = std::fabs(wanted - measure(*kept.front()));
        const float distance = std::fabs(wanted - measure(*entry));
        if (distance < keptDistance)
            kept.assign(1, entry);
        else if (distance == keptDistance)
            kept.push_back(entry);
    }
    return kept;
}

} // namespace

std::optional<std::string> ZTImageEntity::getImageURLFitSize(ui::Size points) const
{
    return getImageURLFitSize(points, ui::Screen::main().scale());
}

std::optional<std::string> ZTImageEntity::getImageURLFitSize(ui::Size points, double screenScale) const
{
    std::vector<const ZTThumbEntity*> all;
    for (const auto& thumb : thumbs)
        if (thumb)
            all.push_back(thumb.get());
    if (all.empty())
        return url;

    const auto aspect = static_cast<float>(points.width / points.height);
    const auto byShape = nearest(all, aspect, [](const ZTThumbEntity& t) { return scaleForThumbSize(t); });
    const auto pixelWidth = static_cast<float>(points.width * screenScale);
    const auto byWidth = nearest(byShape, pixelWidth, [](const ZTThumbEntity& t) {
        return static_cast<float>(t.getPixelSize().width);
    });
    // A chosen copy without an address would show nothing; the full image will do.
    const ZTThumbEntity* best = byWidth.front();
    return best->url ? best->url : url;
}

/*
 * Maps a partner game straight on the model's table and flattens its screenshot list into plain
 * paths.
 */
#include "app/service/entity/ZTGameInfo.h"

#include "platform/foundation/JsonFull.h"

const entity::FieldTable& ZTGameInfo::fields()
{
    static const entity::FieldTable table(&entity::Model::fields(), {
        PG_FIELD(download_id),
        PG_FIELD(img),
        PG_FIELD(url_download),
        PG_FIELD(url_scheme),
        PG_FIELD(app_id),
        PG_FIELD(class_name),
        PG_FIELD(package_name),
        PG_FIELD(status),
        PG_FIELD(name),
        PG_FIELD(version),
        PG_FIELD(package_size),
        PG_FIELD(ps),
        PG_FIELD(video_url),
        PG_FIELD(video_img),
        PG_FIELD(detail_imgs),
        PG_FIELD(detail_img_direction),
        PG_FIELD(summary),
        PG_FIELD(dynamic_time),
        PG_FIELD(latest_news),
        PG_FIELD(update_time),
        PG_FIELD(compatibility),
        PG_FIELD(language),
        PG_FIELD(header_img),
        PG_FIELD(background_color),
        PG_FIELD(title_color),
        PG_FIELD(content_color),
        PG_FIELD(line_color),
        PG_FIELD(install_color),
    });
    return table;
}

std::vector<std::string> ZTGameInfo::detailImagePaths() const
{
    std::vector<std::string> paths;
    // Points into detail_imgs, so it is valid only while that member is unchanged; the paths
    // returned are copies.
    const fnd::Json* list = detail_imgs.get();
    // A missing or non-array value gives an empty result.
    if (!list || !list->is_array())
        return paths;
    for (const auto& element : *list) {
        // The type is tested before each conversion, so odd elements are skipped: "a.png",
        // {"img_url": "b.png"}, {"img_url": 5}, 7 gives a.png and b.png. Empty texts and
        // duplicates are kept.
        if (element.is_string()) {
            paths.push_back(element.get<std::string>());
        } else if (element.is_object()) {
            auto url = element.find("img_url");
            if (url != element.end() && url->is_string())
                paths.push_back(url->get<std::string>());
        }
    }
    return paths;
}

#pragma once

#include "app/service/entity/EntityMapper.h"

#include <string>
#include <vector>

// One partner game of the content service; not a community record, so it
// derives from the mapping base directly.
struct ZTGameInfo : public entity::Model {
    PG_ENTITY(ZTGameInfo)
    std::optional<std::string> download_id;      // the game's id on the content service
    std::optional<std::string> img;              // icon path on the content service's host
    std::optional<std::string> url_download;
    std::optional<std::string> url_scheme;       // the game's own URL scheme
    std::optional<std::string> app_id;           // id in the platform's application store
    std::optional<std::string> class_name;
    std::optional<std::string> package_name;
    std::optional<std::string> status;           // release state
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::optional<std::string> package_size;     // megabytes
    std::optional<std::string> ps;               // remark of the images-and-video section
    std::optional<std::string> video_url;
    std::optional<std::string> video_img;
    entity::JsonList detail_imgs;                // the screenshots: {"img_url": path} each
    std::int32_t detail_img_direction = 0;
    std::optional<std::string> summary;
    std::optional<std::string> dynamic_time;     // date of the latest news
    std::optional<std::string> latest_news;
    std::optional<std::string> update_time;
    std::optional<std::string> compatibility;
    std::optional<std::string> language;
    std::optional<std::string> header_img;
    std::optional<std::string> background_color; // hexadecimal
    std::optional<std::string> title_color;
    std::optional<std::string> content_color;
    std::optional<std::string> line_color;
    std::optional<std::string> install_color;

    // The screenshots' paths in order: the "img_url" text of each dictionary,
    // a text element read as the path itself; anything else is skipped.
    std::vector<std::string> detailImagePaths() const;
};

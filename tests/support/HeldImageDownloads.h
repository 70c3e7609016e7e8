#pragma once

// Header-only: include it only from test folders that link pg_kit.

#include "platform/kit/WebImage.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pgtest {

// Remote-image downloads that end when the test says so: once installed as
// the image fetcher, each waits in `pending` (address, completion) until
// finishAll hands it the picture. Install it after the test's resets.
struct HeldImageDownloads {
    struct Token : kit::ImageFetchToken {
        void cancel() override {}
    };

    void install()
    {
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            pending.emplace_back(url, std::move(done));
            return std::make_shared<Token>();
        });
    }
    // Every download waiting ends with the picture as PNG bytes.
    void finishAll(const ui::Image& picture)
    {
        const auto png = picture.pngData();
        auto done = std::move(pending);
        for (auto& [url, callback] : done)
            callback(std::string(png.begin(), png.end()), std::nullopt);
    }

    std::vector<std::pair<std::string, kit::ImageFetchDone>> pending;
};

} // namespace pgtest

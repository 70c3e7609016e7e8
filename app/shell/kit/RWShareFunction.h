#pragma once

#include "platform/ui/Image.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ViewController;
}

// The share service. Nothing is sent anywhere: copy link (platform 7) puts
// the link, or the text when there is none, on the general pasteboard and
// says so; e-mail, SMS and Twitter (4, 5, 8) open the composer stand-in over
// the given screen; other platforms are only recorded. The latest shares are
// recorded (kRecordLimit of them). Nothing is reported back.
class RWShareFunction {
public:
    static constexpr int kPlatformEmail = 4;
    static constexpr int kPlatformSMS = 5;
    static constexpr int kPlatformCopyLink = 7;
    static constexpr int kPlatformTwitter = 8;
    static constexpr std::string_view kCopiedText = "链接已复制";
    // The records kept: a long session shares without growing.
    static constexpr std::size_t kRecordLimit = 32;

    struct Record {
        std::optional<std::string> shareUrl;
        std::optional<std::string> shareImageUrl;
        std::optional<std::string> title;
        std::optional<std::string> content;
        int sharePlateForm = 0;
        bool hasImage = false;
        bool hasViewController = false;
    };

    static RWShareFunction& share();

    void shareWithImage(const ui::Image& image, std::optional<std::string> shareUrl,
                        std::optional<std::string> shareImageUrl, std::optional<std::string> title,
                        std::optional<std::string> content, int sharePlateForm,
                        const std::shared_ptr<ui::ViewController>& viewcontroller);

    // ---- tests: the latest shares, oldest first
    const std::vector<Record>& records() const { return records_; }
    void resetForTesting() { records_.clear(); }

private:
    std::vector<Record> records_;
};

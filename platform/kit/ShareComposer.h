#pragma once

#include "platform/ui/NavigationController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The stand-in of the e-mail, SMS and Twitter composers: a sheet showing
// what would be sent, with "发送" and "取消". Nothing leaves the machine;
// every presentation and its outcome is recorded.
class ShareComposer : public ui::NavigationController {
public:
    enum class Kind { Email, SMS, Twitter };
    enum class Outcome { Pending, Sent, Cancelled };
    static constexpr std::string_view kSendTitle = "发送";
    static constexpr std::string_view kCancelTitle = "取消";

    struct Record {
        Kind kind = Kind::Email;
        std::optional<std::string> title;
        std::optional<std::string> text;
        std::optional<std::string> url;
        std::optional<std::string> imageURL;
        Outcome outcome = Outcome::Pending;
    };

    // Shows the sheet over `from` (the front screen when null or not shown).
    static std::shared_ptr<ShareComposer> present(Kind kind, std::optional<std::string> title,
                                                  std::optional<std::string> text, std::optional<std::string> url,
                                                  std::optional<std::string> imageURL,
                                                  const std::shared_ptr<ui::ViewController>& from);
    static std::string_view kindName(Kind kind); // "邮件", "短信", "Twitter"

    explicit ShareComposer(std::size_t recordIndex);
    const char* className() const override { return "ShareComposer"; }
    const Record& record() const;
    void viewDidLoad() override;

    // ---- test driver (the same as the buttons: the sheet closes)
    static std::shared_ptr<ShareComposer> front();
    void send();
    void cancel();
    static const std::vector<Record>& records();
    static void resetForTesting();

private:
    void close(Outcome outcome);
    std::size_t recordIndex_;
};

} // namespace kit

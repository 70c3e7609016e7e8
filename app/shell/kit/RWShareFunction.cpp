/*
 * Carries out a share request according to its platform number and keeps a short history of
 * requests. The request is recorded before the platform is looked at, so one that leads to no
 * action is still in the history. All callers of share() use the same instance and therefore the
 * same history.
 */
#include "app/shell/kit/RWShareFunction.h"

#include "app/shell/kit/Tools.h"

#include "platform/kit/ShareComposer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ViewController.h"

RWShareFunction& RWShareFunction::share()
{
    static RWShareFunction instance;
    return instance;
}

void RWShareFunction::shareWithImage(const ui::Image& image, std::optional<std::string> shareUrl,
                                     std::optional<std::string> shareImageUrl, std::optional<std::string> title,
                                     std::optional<std::string> content, int sharePlateForm,
                                     const std::shared_ptr<ui::ViewController>& viewcontroller)
{
    // Leaves room for the new record: with 32 held, the oldest one goes and 31 stay.
    if (records_.size() >= kRecordLimit)
        records_.erase(records_.begin(), records_.end() - (kRecordLimit - 1));
    // Copies the strings, which must happen before the composer branch moves them away.
    records_.push_back({shareUrl, shareImageUrl, title, content, sharePlateForm, static_cast<bool>(image),
                        viewcontroller != nullptr});
    switch (sharePlateForm) {
    case kPlatformCopyLink: {
        // Only an absent link falls back to the text; an empty link is still copied.
        const auto& copied = shareUrl ? shareUrl : content;
        if (!copied)
            return;
        ui::Pasteboard::general().setString(*copied);
        Tools::showToastWithMessage(kCopiedText);
        return;
    }
    case kPlatformEmail:
    case kPlatformSMS:
    case kPlatformTwitter: {
        const auto kind = sharePlateForm == kPlatformEmail ? kit::ShareComposer::Kind::Email
                          : sharePlateForm == kPlatformSMS ? kit::ShareComposer::Kind::SMS
                                                           : kit::ShareComposer::Kind::Twitter;
        kit::ShareComposer::present(kind, std::move(title), std::move(content), std::move(shareUrl),
                                    std::move(shareImageUrl), viewcontroller);
        return;
    }
    default: return;
    }
}

/*
 * Shows a share panel that slides up from the bottom of the screen over a mask, and passes the
 * chosen target on for sharing. A sheet is made by initWithTitle, given its panel of share items
 * by setContentView, and then shown; layout runs again after each change of content because the
 * height depends on it. A tap on an item hides the sheet, turns the item's type into a platform
 * number, and builds title, text and addresses from the share object for that platform. A tap
 * above the panel, or on cancel, only closes it.
 */
#include "app/shell/kit/RWActionSheet.h"

#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/kit/RWMasksView.h"
#include "app/shell/kit/RWShareFunction.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/kit/ZTShareView.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace {

// Goods whose pages the own store serves; others link to their shop's page.
constexpr std::int32_t kOwnStorePlatform = 2;

// The first picture's address, when there is one.
template <class Record>
std::optional<std::string> firstImageUrl(const Record& record)
{
    // The list may hold a null first entry, which counts as no picture.
    if (record.images.empty() || !record.images.front())
        return std::nullopt;
    return record.images.front()->url;
}

// A page of the service's web site for a record id (put in as one path segment).
std::optional<std::string> webPage(std::string_view folder, const std::optional<std::string>& id)
{
    // Without an id there is no page to link to, so no address is given rather than that of the
    // bare folder.
    if (!id || id->empty())
        return std::nullopt;
    return ZTConfig::webAddress(std::string(folder) + fnd::percentEncodeComponent(*id));
}

// An outside shop's page is passed on only as a web address.
std::optional<std::string> webAddress(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    const std::string lower = fnd::asciiLowercase(*text);
    for (std::string_view scheme : {"http://", "https://"})
        if (lower.size() > scheme.size() && lower.starts_with(scheme))
            return text;
    return std::nullopt;
}

} // namespace

std::shared_ptr<RWActionSheet> RWActionSheet::initWithTitle(std::optional<std::string> title, std::string cancelButton)
{
    auto sheet = std::make_shared<RWActionSheet>();
    sheet->setFrame(ui::Screen::main().bounds());
    sheet->title_ = std::move(title);
    sheet->cancelTitle_ = std::move(cancelButton);
    // Comes after the titles are stored, since build reads them. It also takes a shared pointer to
    // the sheet for the button's target, which a constructor could not yet do.
    sheet->build();
    return sheet;
}

void RWActionSheet::build()
{
    baseView_ = ui::View::make();
    baseView_->setBackgroundColor(ZTCommonMethod::hexColor("ffffff", 1));

    titleLabel_ = ui::Label::make();
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The label is added even without a title; layout then gives it an empty frame.
    if (title_)
        titleLabel_->setText(*title_);
    baseView_->addSubview(titleLabel_);

    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(ZTCommonMethod::hexColor(kSeparatorColor, 1));
    baseView_->addSubview(lineView_);

    cancelButton_ = ui::Button::make(ui::ButtonType::Custom);
    cancelButton_->setBackgroundColor(ZTCommonMethod::hexColor(kCancelBackground, 1));
    cancelButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    cancelButton_->setTitleColor(ZTCommonMethod::hexColor(kCancelTitleColor, 1), ui::ControlState::Normal);
    cancelButton_->setTitle(cancelTitle_, ui::ControlState::Normal);
    cancelButton_->addTarget(sharedAs<RWActionSheet>(), &RWActionSheet::cancelTapped, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(cancelButton_);
    layout();
}

void RWActionSheet::setContentView(const std::shared_ptr<ZTShareView>& contentView)
{
    // The former panel leaves the view first, so that two panels never lie on top of each other.
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = contentView;
    if (contentView_) {
        contentView_->addTarget(sharedAs<RWActionSheet>(), &RWActionSheet::shareMethod);
        baseView_->addSubview(contentView_);
    }
    // The new panel's height is read here, so its frame must have its size before it is passed in.
    layout();
}

void RWActionSheet::layout()
{
    const double width = ui::Screen::main().applicationFrame().width();
    const double screenHeight = ui::Screen::main().bounds().height();
    const double panelHeight = contentView_ ? contentView_->frame().height() : 0;
    // From top to bottom: the title row if there is a title, the panel, a separator of 1 and the
    // cancel row. A panel of 200 with a title gives 201 plus two rows.
    const double height = panelHeight + 1 + kRowHeight + (title_ ? kRowHeight : 0);

    baseView_->setFrame({0, screenHeight - height, width, height});
    titleLabel_->setFrame(title_ ? ui::Rect{0, 0, width, kRowHeight} : ui::Rect{});
    // Only the position is set; the panel keeps its own size. Without a title the label's lower
    // edge is 0, so the panel starts at the top.
    if (contentView_)
        contentView_->setFrame({{0, titleLabel_->frame().maxY()}, contentView_->frame().size});
    lineView_->setFrame({0, height - kRowHeight - 1, width, 1});
    cancelButton_->setFrame({0, height - kRowHeight, width, kRowHeight});
}

void RWActionSheet::show()
{
    // The frame from layout is where the slide ends. The view is first moved down by its own
    // height, just below the screen's edge.
    const ui::Rect shown = baseView_->frame();
    baseView_->setFrame(shown.offsetBy(0, shown.height()));
    masksview_ = RWMasksView::masksview();
    masksview_->masksviewWithContentView(baseView_);
    masksview_->setMasksBackgroundColor(ui::Color::white(0, kMaskAlpha));

    // The closing step holds the sheet weakly, while the mask and the base view are held strongly
    // so that the slide can run on without it.
    std::weak_ptr<RWActionSheet> weak = sharedAs<RWActionSheet>();
    auto mask = masksview_;
    auto base = baseView_;
    ui::View::animate(kSlideSeconds, [base, shown] { base->setFrame(shown); },
                      [weak, mask](bool) {
                          auto self = weak.lock();
                          if (!self)
                              return;
                          // The tap method is set only after the slide has ended, so this handler
                          // cannot close a sheet that is still coming in.
                          mask->setObject(self);
                          mask->setTapGestureMethod(&RWActionSheet::tapMethod);
                      });
}

void RWActionSheet::hidden()
{
    auto base = baseView_;
    // Both views are captured themselves, not through the sheet, so the slide and the removal of
    // the mask finish even if the sheet is released meanwhile.
    auto mask = masksview_;
    ui::View::animate(kSlideSeconds, [base] { base->setFrame(base->frame().offsetBy(0, base->frame().height())); },
                      [mask](bool) {
                          if (mask)
                              mask->removemasksview();
                      });
}

void RWActionSheet::tapMethod(ui::TapGestureRecognizer& tap)
{
    // The point is measured from the panel's top edge, so zero or less lies above it. Taps on the
    // panel itself leave the sheet open.
    if (tap.locationInView(baseView_.get()).y <= 0)
        hidden();
}

void RWActionSheet::shareMethod(ui::TapGestureRecognizer& tap)
{
    // Keeps the sheet alive to the end of this call, which still reads the share object and the
    // controller after hiding.
    auto keep = sharedAs<RWActionSheet>();
    hidden();
    auto item = std::dynamic_pointer_cast<ZTShareItem>(tap.view());
    // A tapped view that is no share item counts as type 0, which gives platform 0.
    const int platform = sharePlatform(item ? item->shareType() : 0);
    const ShareData data = shareData(shareObject_, platform);
    // No bitmap is passed, only the picture's address. The controller is held weakly and may be
    // null here.
    RWShareFunction::share().shareWithImage(ui::Image(), data.url, data.imageUrl, data.title, data.content, platform,
                                            baseController_.lock());
}

// The platform numbers do not follow the order of the types (20005 gives 6, 20007 gives 5), so
// each pair is written out. An unknown type gives 0.
int RWActionSheet::sharePlatform(std::int32_t shareType)
{
    switch (shareType) {
    case 20002: return 1;
    case 20003: return 2;
    case 20004: return 3;
    case 20005: return 6;
    case 20006: return 8;
    case 20007: return 5;
    case 20008: return 4;
    case 20009: return 7;
    case 200010: return 9;
    default: return 0;
    }
}

std::string RWActionSheet::editionName()
{
    return std::string(ZTCommonMethod::isLite() ? kLiteEditionName : kFullEditionName);
}

// Tries the share object as goods, then as a topic, then as a dictionary. The cast matches only
// the exact stored type, so the object must be put in as precisely that shared pointer or
// dictionary. A null pointer or another type leaves every field empty.
RWActionSheet::ShareData RWActionSheet::shareData(const std::any& shareObject, int platform)
{
    ShareData data;
    if (const auto* goodsPtr = std::any_cast<std::shared_ptr<ZTInnerGoodsEntity>>(&shareObject); goodsPtr && *goodsPtr) {
        const ZTInnerGoodsEntity& goods = **goodsPtr;
        const std::string sentence = fnd::replaceAll(kGoodsSentence, "%@", editionName());
        data.imageUrl = firstImageUrl(goods);
        // Platforms 2 and 5 take the sentence as title; the others take the goods' name, which may
        // be absent.
        data.title = platform == 2 || platform == 5 ? std::optional<std::string>(sentence) : goods.name;
        data.content = sentence;
        // Own store goods link by id to the service's site; other goods need a details address
        // with a web scheme, or they go without one.
        data.url = goods.platform == kOwnStorePlatform ? webPage("good/", goods.id) : webAddress(goods.details_url);
        // Copying a link puts the address where the text would be, so this must follow the choice
        // of the address.
        if (platform == RWShareFunction::kPlatformCopyLink)
            data.content = data.url;
    } else if (const auto* topicPtr = std::any_cast<std::shared_ptr<ZTTopicEntity>>(&shareObject);
               topicPtr && *topicPtr) {
        const ZTTopicEntity& topic = **topicPtr;
        data.url = webPage("topic/", topic.id);
        data.title = topic.title;
        data.imageUrl = firstImageUrl(topic);
        // The text gives way to the address for copying, as with goods.
        data.content = platform == RWShareFunction::kPlatformCopyLink ? data.url : topic.content;
    } else if (const auto* dictionary = std::any_cast<Dictionary>(&shareObject)) {
        // A missing key gives no value, unlike a key with an empty text.
        auto value = [dictionary](const char* key) -> std::optional<std::string> {
            auto it = dictionary->find(key);
            return it == dictionary->end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        data.content = value("content");
        data.url = value("shareURL");
        // Platform 1 repeats the content as title, 3 and 6 show the edition's name, and the rest
        // get no title. A dictionary sets no picture address.
        if (platform == 1)
            data.title = data.content;
        else if (platform == 3 || platform == 6)
            data.title = editionName();
    }
    return data;
}

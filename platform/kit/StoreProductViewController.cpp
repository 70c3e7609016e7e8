/*
 * Imitates a store product sheet: it takes an item identifier, waits a short delay on the main run
 * loop, then shows the item or reports an error. A load first decides its result, then puts the
 * sheet into its loading state, and the delayed task stores the result before calling the
 * completion. One function derives the visibility of the widgets and the spinner from the loading
 * flag and the shown identifier, so each state change ends by calling it. Loaded and requested
 * identifiers go to lists shared by all sheets in the process.
 */
#include "platform/kit/StoreProductViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <utility>

namespace kit {

namespace {

struct StoreRecords {
    // A forced result for one load; empty means the identifier decides.
    std::optional<bool> nextResult;
    std::vector<std::string> loaded;
    std::vector<std::string> requested;
};

StoreRecords& records()
{
    static StoreRecords r;
    return r;
}

// Accepts ASCII digits only, so "123" passes and "id123" fails. The empty test is needed because
// all_of is true for an empty range.
bool isItemIdentifier(const std::string& id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const ui::Color kTint = ui::Color::rgb(0, 122, 255);
constexpr double kSheetBarHeight = 64;

} // namespace

StoreProductViewController::StoreProductViewController() = default;
StoreProductViewController::~StoreProductViewController() = default;

void StoreProductViewController::loadView()
{
    const ui::Rect b = ui::Screen::main().bounds();
    auto root = ui::View::make(b);
    root->setBackgroundColor(ui::Color::white());
    setView(root);

    auto bar = ui::View::make({0, 0, b.width(), kSheetBarHeight});
    bar->setBackgroundColor(ui::Color::rgb(247, 247, 247));
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    auto line = ui::View::make({0, kSheetBarHeight - 0.5, b.width(), 0.5});
    line->setBackgroundColor(ui::Color::hex("c8c7cc"));
    bar->addSubview(line);
    root->addSubview(bar);

    // Both button handlers capture this weak pointer, as the buttons live in the controller's own
    // view and a strong one would keep it alive.
    std::weak_ptr<StoreProductViewController> weak = sharedAs<StoreProductViewController>();
    auto done = ui::Button::make({b.width() - 64, ui::Screen::kStatusBarHeight, 64, 44});
    done->setTitle(std::string(kDoneTitle), ui::ControlState::Normal);
    done->setTitleColor(kTint, ui::ControlState::Normal);
    done->titleLabel()->setFont(ui::Font::boldSystemFont(17));
    done->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->pressDone();
        },
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(done);

    icon_ = ui::View::make({15, kSheetBarHeight + 15, 100, 100});
    icon_->setBackgroundColor(ui::Color::hex("d8d8d8"));
    icon_->layer().cornerRadius = 22;
    icon_->layer().masksToBounds = true;
    root->addSubview(icon_);

    // The icon ends at 115, so the name starts 15 points after it and stops 15 short of the right
    // edge: on a view 320 wide it is 175 wide and ends at 305.
    name_ = ui::Label::make({130, kSheetBarHeight + 20, b.width() - 145, 24});
    name_->setFont(ui::Font::boldSystemFont(18));
    name_->setTextColor(ui::Color::black());
    root->addSubview(name_);

    get_ = ui::Button::make({130, kSheetBarHeight + 80, 72, 28});
    get_->setTitle(std::string(kGetTitle), ui::ControlState::Normal);
    get_->setTitleColor(kTint, ui::ControlState::Normal);
    get_->titleLabel()->setFont(ui::Font::boldSystemFont(14));
    get_->layer().borderWidth = 1;
    get_->layer().borderColor = kTint;
    get_->layer().cornerRadius = 4;
    get_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->pressGet();
        },
        ui::ControlEvent::TouchUpInside);
    root->addSubview(get_);

    spinner_ = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::Gray);
    spinner_->setCenter(b.center());
    root->addSubview(spinner_);
    // A load may have started before the view existed, so the fresh widgets pick up the current
    // state here.
    showState();
}

void StoreProductViewController::showState()
{
    // The widgets are created in loadView, so before that there is nothing to update; the state
    // itself is kept in the members.
    if (!isViewLoaded())
        return;
    const bool shown = shown_.has_value();
    icon_->setHidden(!shown);
    name_->setHidden(!shown);
    get_->setHidden(!shown);
    name_->setText(shown ? "应用 " + *shown_ : std::string());
    if (loading_)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
}

// The result is settled at the call, but it is delivered only after kLoadDelay. A missing
// identifier is treated as an empty one and fails unless a result is forced.
void StoreProductViewController::loadProductWithParameters(const Parameters& parameters, LoadCompletion completion)
{
    auto it = parameters.find(std::string(kStoreItemIdentifierKey));
    std::string id = it == parameters.end() ? std::string() : it->second;
    bool loaded = isItemIdentifier(id);
    // The exchange clears the forced result as it reads it, so the load after this one goes by its
    // identifier again. A forced value wins over the digit check in both directions.
    if (auto forced = std::exchange(records().nextResult, std::nullopt))
        loaded = *forced;
    loading_ = true;
    // The previous item disappears while the new one loads, which also makes pressGet do nothing
    // in that time.
    shown_.reset();
    showState();
    std::weak_ptr<StoreProductViewController> weak = sharedAs<StoreProductViewController>();
    fnd::RunLoop::main().after(kLoadDelay, [weak, id, loaded, completion = std::move(completion)] {
        // If the controller is gone by now, the load ends silently and the completion is not
        // called.
        auto self = weak.lock();
        if (!self)
            return;
        // The state is updated first, so the completion already sees the finished sheet.
        self->finishLoad(id, loaded);
        if (!completion)
            return;
        if (loaded)
            completion(true, std::nullopt);
        else
            completion(false, fnd::Error{std::string(kStoreProductErrorDomain), 0, "the item cannot be loaded"});
    });
}

void StoreProductViewController::finishLoad(const std::string& id, bool loaded)
{
    loading_ = false;
    if (loaded) {
        shown_ = id;
        records().loaded.push_back(id);
    }
    showState();
}

void StoreProductViewController::pressGet()
{
    // Without a loaded item there is no identifier to record, and reading the empty optional would
    // be undefined. Repeated presses on one item each add an entry.
    if (!shown_)
        return;
    records().requested.push_back(*shown_);
    fnd::logInfo("store sheet: get requested (nothing is installed)");
}

void StoreProductViewController::pressDone()
{
    // The delegate may drop its last reference to the controller during the call, so this one
    // keeps it alive until the call returns. The sheet doesn't dismiss itself here; it only tells
    // the delegate.
    auto keep = sharedAs<StoreProductViewController>();
    if (auto d = delegate_.lock())
        d->productViewControllerDidFinish(*this);
}

void StoreProductViewController::setNextLoadResult(bool loaded) { records().nextResult = loaded; }
const std::vector<std::string>& StoreProductViewController::loadedItemIds() { return records().loaded; }
const std::vector<std::string>& StoreProductViewController::requestedItemIds() { return records().requested; }
// Drops both lists and a forced result not yet used. References handed out earlier stay valid and
// now see empty lists.
void StoreProductViewController::resetForTesting() { records() = StoreRecords{}; }

} // namespace kit

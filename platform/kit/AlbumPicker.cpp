/*
 * Lets several album photos be picked in a modal stack whose single screen holds the grid. Loading
 * the view reads the photo list; from then on a pick is an index into that list, and the order of
 * the picked list is the order the badges show. A tap goes through the toggle, which changes the
 * picked list and has the grid reload its badges. Pictures are loaded on finishing, not on
 * tapping, so an unusable one comes to light only there.
 */
#include "platform/kit/AlbumPicker.h"

#include "platform/foundation/Log.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/FrontScreen.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/PhotoGridView.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace kit {

namespace {

constexpr double kNoticeSeconds = 1.5;

// Null when the screen stands in no stack or in one that is not a picker; the bar buttons then do
// nothing.
std::shared_ptr<AlbumPicker> pickerOf(const ui::ViewController& screen)
{
    return std::dynamic_pointer_cast<AlbumPicker>(screen.navigationController());
}

class AlbumScreen : public ui::ViewController {
public:
    explicit AlbumScreen(std::shared_ptr<ui::PhotoGridView> grid) : grid_(std::move(grid)) {}
    const char* className() const override { return "AlbumPickerScreen"; }
    void loadView() override { setView(grid_); }

    void viewDidLoad() override
    {
        setTitle(std::string(AlbumPicker::kTitle));
        // The screen's own bar items keep these handlers, so they hold the screen weakly rather
        // than keep it alive.
        std::weak_ptr<ui::ViewController> weak = sharedAs<ui::ViewController>();
        auto act = [weak](void (AlbumPicker::*method)()) {
            return [weak, method](ui::BarButtonItem&) {
                if (auto self = weak.lock())
                    if (auto picker = pickerOf(*self))
                        ((*picker).*method)();
            };
        };
        navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
            std::string(AlbumPicker::kCancelTitle), ui::BarButtonItemStyle::Plain, act(&AlbumPicker::cancel)));
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
            std::string(AlbumPicker::kDoneTitle), ui::BarButtonItemStyle::Done, act(&AlbumPicker::finish)));
    }

private:
    std::shared_ptr<ui::PhotoGridView> grid_;
};

} // namespace

AlbumPicker::AlbumPicker() = default;
AlbumPicker::~AlbumPicker() = default;

std::shared_ptr<AlbumPicker> AlbumPicker::make(int maximumNumberOfSelection)
{
    auto picker = std::make_shared<AlbumPicker>();
    picker->setMaximumNumberOfSelection(maximumNumberOfSelection);
    return picker;
}

// A negative maximum counts as 0. Lowering it does not drop picks already made; it only stops
// further ones.
void AlbumPicker::setMaximumNumberOfSelection(int maximum) { maximum_ = std::max(0, maximum); }

// With picked_ as {7, 2, 5}, index 5 is found at position 2 and gives 3; index 4 gives none.
std::optional<int> AlbumPicker::pickOrderAt(int index) const
{
    auto it = std::find(picked_.begin(), picked_.end(), index);
    if (it == picked_.end())
        return std::nullopt;
    return static_cast<int>(it - picked_.begin()) + 1;
}

void AlbumPicker::viewDidLoad()
{
    NavigationController::viewDidLoad();
    navigationBar()->setTranslucent(false);
    photos_ = ui::PhotoAlbum::photos();
    auto grid = ui::PhotoGridView::make(ui::Screen::main().bounds());
    grid->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    grid->setPhotos(photos_);
    std::weak_ptr<AlbumPicker> weak = sharedAs<AlbumPicker>();
    grid->setSelectHandler([weak](int index) {
        if (auto self = weak.lock())
            self->toggleAtIndex(index);
    });
    grid->setBadgeHandler([weak](int index) -> std::optional<int> {
        auto self = weak.lock();
        return self ? self->pickOrderAt(index) : std::nullopt;
    });
    // The album screen owns the grid; this weak reference serves only to reload the badges.
    grid_ = grid;
    setViewControllers({std::make_shared<AlbumScreen>(grid)}, false);
}

std::shared_ptr<AlbumPicker> AlbumPicker::front() { return ui::frontPresented<AlbumPicker>(); }

bool AlbumPicker::toggleAtIndex(int index)
{
    // photos_ is filled by viewDidLoad, so without this a call before the picker is shown would
    // find no picture at any index.
    loadViewIfNeeded();
    if (index < 0 || index >= static_cast<int>(photos_.size()))
        return false;
    // Unpicking is tried before the limit, so a tile can be released when the maximum is reached.
    // Removing a pick moves the later ones up: {7, 2, 5} without 7 leaves 2 as first and 5 as
    // second, which is why the badges are reloaded as a whole.
    if (auto it = std::find(picked_.begin(), picked_.end(), index); it != picked_.end()) {
        picked_.erase(it);
    } else if (static_cast<int>(picked_.size()) >= maximum_) {
        showLimitNotice();
        return false;
    } else {
        picked_.push_back(index);
    }
    if (auto grid = grid_.lock())
        grid->reloadBadges();
    return true;
}

void AlbumPicker::showLimitNotice()
{
    // kLimitFormat must contain "%d": if find came back with npos, replace would throw.
    std::string text(kLimitFormat);
    text.replace(text.find("%d"), 2, std::to_string(maximum_));
    showNotice(text);
}

void AlbumPicker::showNotice(const std::string& text)
{
    auto host = view();
    // Takes down an earlier notice first, so that repeated refused taps do not pile up notices.
    ProgressHUD::hideAllHUDsForView(host, false);
    auto hud = ProgressHUD::showHUDAddedTo(host, true);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setUserInteractionEnabled(false); // the grid and "完成" still take taps
    hud->hide(true, kNoticeSeconds);
}

void AlbumPicker::finish()
{
    // Keeps the picker alive to the end of the call, as the delegate may dismiss it and drop the
    // last other reference.
    auto self = sharedAs<AlbumPicker>();
    std::vector<ui::MediaInfo> infos;
    infos.reserve(picked_.size());
    std::vector<int> unusable;
    for (int index : picked_) {
        const std::filesystem::path& path = photos_[static_cast<std::size_t>(index)];
        if (auto picture = ui::PhotoAlbum::loadScreenSized(path)) {
            infos.push_back(ui::MediaInfo::forPicture(picture));
        } else {
            fnd::logWarning("a picked picture cannot be used: " + path.filename().string());
            unusable.push_back(index);
        }
    }
    // One unusable picture holds back the whole result: the pictures already loaded are discarded
    // and the delegate is not called. The next finish loads the remaining picks again.
    if (!unusable.empty()) {
        // Its decode logged why; the member sees the others still picked.
        std::erase_if(picked_, [&](int index) { return std::find(unusable.begin(), unusable.end(), index) != unusable.end(); });
        if (auto grid = grid_.lock())
            grid->reloadBadges();
        showNotice(std::string(kUnusableText));
        return;
    }
    if (auto d = delegate_.lock())
        d->albumPickerDidFinish(*this, infos);
    else
        dismissViewController(true);
}

void AlbumPicker::cancel()
{
    auto self = sharedAs<AlbumPicker>();
    if (auto d = delegate_.lock())
        d->albumPickerDidCancel(*this);
    else
        dismissViewController(true);
}

} // namespace kit

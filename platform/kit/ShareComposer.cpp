/*
 * Builds a sheet that shows the fields of a share and notes how the user closed it. Presenting
 * appends a pending record to a list shared by the whole process, and the sheet keeps only that
 * record's index. When its view loads, the sheet wraps a plain screen holding a copy of the record
 * and gives it a cancel and a send button. Both buttons, and the matching driver calls, end in one
 * close step that writes the outcome and dismisses the sheet.
 */
#include "platform/kit/ShareComposer.h"

#include "platform/foundation/Log.h"
#include "platform/ui/FrontScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace kit {

namespace {

// Built on first use. Callers hold an index rather than a pointer, since a later push_back may
// move the elements.
std::vector<ShareComposer::Record>& recordList()
{
    static std::vector<ShareComposer::Record> list;
    return list;
}

constexpr double kMargin = 15;

class ComposerScreen : public ui::ViewController {
public:
    explicit ComposerScreen(ShareComposer::Record record) : record_(std::move(record)) {}
    const char* className() const override { return "ShareComposerScreen"; }

    void viewDidLoad() override
    {
        setTitle(std::string(ShareComposer::kindName(record_.kind)));
        auto root = view();
        root->setBackgroundColor(ui::Color::white());
        const double width = ui::Screen::main().bounds().width() - 2 * kMargin;
        double y = 10;
        // The rows point into record_ instead of copying it. A field that was not given keeps its
        // caption and gets an empty text.
        const std::pair<const char*, const std::optional<std::string>*> rows[] = {
            {"标题", &record_.title}, {"内容", &record_.text}, {"链接", &record_.url}, {"图片", &record_.imageURL}};
        for (const auto& [name, value] : rows) {
            auto caption = ui::Label::make({kMargin, y, width, 18});
            caption->setText(name);
            caption->setFont(ui::Font::systemFont(12));
            caption->setTextColor(ui::Color::gray());
            root->addSubview(caption);
            y += 20;
            auto text = ui::Label::make();
            text->setText(value->value_or(""));
            text->setFont(ui::Font::systemFont(15));
            text->setTextColor(ui::Color::hex("333333"));
            text->setNumberOfLines(6);
            // The huge height leaves the six-line limit as the only cap, and 20 is the floor for
            // an empty or short text. With a text 36 high, the first caption sits at 10, the text
            // at 30, the line at 74 and the next caption at 84.
            const double h = std::max(20.0, text->sizeThatFits({width, 1e6}).height);
            text->setFrame({kMargin, y, width, h});
            root->addSubview(text);
            y += h + 8;
            auto line = ui::View::make({kMargin, y, width, 0.5});
            line->setBackgroundColor(ui::Color::hex("e1e1e1"));
            root->addSubview(line);
            y += 10;
        }
    }

private:
    ShareComposer::Record record_;
};

} // namespace

std::string_view ShareComposer::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Email:
        return "邮件";
    case Kind::SMS:
        return "短信";
    case Kind::Twitter:
        return "Twitter";
    }
    return "";
}

ShareComposer::ShareComposer(std::size_t recordIndex) : recordIndex_(recordIndex) {}

// at() throws when the list has been cleared since this sheet was presented. The reference holds
// only until the list next changes.
const ShareComposer::Record& ShareComposer::record() const { return recordList().at(recordIndex_); }

std::shared_ptr<ShareComposer> ShareComposer::present(Kind kind, std::optional<std::string> title,
                                                      std::optional<std::string> text, std::optional<std::string> url,
                                                      std::optional<std::string> imageURL,
                                                      const std::shared_ptr<ui::ViewController>& from)
{
    // The outcome is left out of the braces, so it starts as Pending. The push must come first,
    // because the composer's index is taken from the new size.
    recordList().push_back({kind, std::move(title), std::move(text), std::move(url), std::move(imageURL)});
    auto composer = std::make_shared<ShareComposer>(recordList().size() - 1);
    // A controller whose view is not loaded or is in no window can't host the sheet, so the front
    // one takes over.
    auto host = from && from->isViewLoaded() && from->viewIfLoaded()->window() ? from : ui::frontViewController();
    if (!host) {
        fnd::logWarning("share composer: no screen to show it over");
        // The record stays in the list even though no sheet appeared, closed as cancelled so that
        // it isn't left pending.
        recordList().back().outcome = Outcome::Cancelled;
        return nullptr;
    }
    host->presentViewController(composer, true);
    return composer;
}

void ShareComposer::viewDidLoad()
{
    NavigationController::viewDidLoad();
    navigationBar()->setTranslucent(false);
    auto screen = std::make_shared<ComposerScreen>(record());
    // The handlers hold the sheet weakly, since the buttons belong to a screen inside it and a
    // strong capture would form a cycle.
    std::weak_ptr<ShareComposer> weak = sharedAs<ShareComposer>();
    auto act = [weak](Outcome outcome) {
        return [weak, outcome](ui::BarButtonItem&) {
            if (auto self = weak.lock())
                self->close(outcome);
        };
    };
    screen->navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withTitle(std::string(kCancelTitle), ui::BarButtonItemStyle::Plain, act(Outcome::Cancelled)));
    screen->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(std::string(kSendTitle), ui::BarButtonItemStyle::Done, act(Outcome::Sent)));
    setViewControllers({screen}, false);
}

std::shared_ptr<ShareComposer> ShareComposer::front() { return ui::frontPresented<ShareComposer>(); }

void ShareComposer::send() { close(Outcome::Sent); }

void ShareComposer::cancel() { close(Outcome::Cancelled); }

void ShareComposer::close(Outcome outcome)
{
    auto& list = recordList();
    // Only the first outcome counts: a second tap while the sheet is going away neither overwrites
    // it nor dismisses again. The range test covers a list cleared in the meantime.
    if (recordIndex_ >= list.size() || list[recordIndex_].outcome != Outcome::Pending)
        return;
    list[recordIndex_].outcome = outcome;
    dismissViewController(true);
}

const std::vector<ShareComposer::Record>& ShareComposer::records() { return recordList(); }

void ShareComposer::resetForTesting() { recordList().clear(); }

} // namespace kit

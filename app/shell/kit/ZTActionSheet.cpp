/*
 * Lays out a bottom sheet once, from the screen's bounds at creation, and reports taps to a weakly
 * held delegate. initWithTitle stores the parts and has build() fill baseView_; show and dismiss
 * then only put that view on the mask or take it off. The buttons share one handler and are told
 * apart by their tags, which become the index the delegate receives.
 */
#include "app/shell/kit/ZTActionSheet.h"

#include "app/shell/kit/RWMasksView.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ZTActionSheet> ZTActionSheet::initWithTitle(std::optional<std::string> title,
                                                            std::shared_ptr<ui::View> contentView,
                                                            std::weak_ptr<ZTActionDelegate> delegate,
                                                            std::string cancelButtonTitle,
                                                            std::vector<std::string> otherButtonTitles)
{
    // The build step registers the sheet as a button target through sharedAs, so it has to run
    // after a shared_ptr owns the sheet and cannot move into the constructor.
    auto sheet = std::make_shared<ZTActionSheet>();
    sheet->title_ = std::move(title);
    sheet->contentView_ = std::move(contentView);
    sheet->delegate_ = std::move(delegate);
    sheet->cancelTitle_ = std::move(cancelButtonTitle);
    sheet->buttons_ = std::move(otherButtonTitles);
    sheet->build();
    return sheet;
}

std::shared_ptr<ui::Button> ZTActionSheet::makeButton(const std::string& title, const ui::Rect& frame, int tag)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::white());
    button->setTitle(title, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setTitleColor(kButtonTitleColor, ui::ControlState::Normal);
    button->setTag(tag);
    button->addTarget(sharedAs<ZTActionSheet>(), &ZTActionSheet::buttonClickMethod, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(button);
    return button;
}

void ZTActionSheet::build()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    const double h = screen.height();
    const double n = static_cast<double>(buttons_.size());

    masksview_ = RWMasksView::masksview();
    baseView_ = ui::View::make(screen);
    baseView_->setBackgroundColor(kBackdropColor);

    cancelbtn_ = makeButton(cancelTitle_, {0, h - kButtonHeight, w, kButtonHeight}, 0);

    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        const double i = static_cast<double>(k + 1);
        // Rows run downwards in list order and the last ends kCancelGap above the cancel button.
        // With h = 568 and two titles the rows start at 443 and 483, the second ends at 523, and
        // cancel starts at 528.
        const double y = h - kButtonHeight - kCancelGap - (n - i + 1) * kButtonHeight;
        auto button = makeButton(buttons_[k], {0, y, w, kButtonHeight}, static_cast<int>(k + 1));
        auto line = ui::View::make({0, 0, w, 1});
        line->setBackgroundColor(kButtonLineColor);
        button->addSubview(line);
    }

    // Without a title the line is laid against the top of the screen, out of sight.
    double titleTop = 0;
    if (title_) {
        // One row above the first button: with h = 568 and two titles, 568 - 40 - 5 - 120 = 403,
        // so the title ends at 443 where the first button begins.
        titleTop = h - kButtonHeight - kCancelGap - (n * kButtonHeight + kButtonHeight);
        titleLabel_ = ui::Label::make({0, titleTop, w, kButtonHeight});
        titleLabel_->setText(*title_);
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setFont(ui::Font::systemFont(12));
        titleLabel_->setTextColor(kTitleColor);
        titleLabel_->setBackgroundColor(ui::Color::white());
        baseView_->addSubview(titleLabel_);
    }

    const ui::Image line = ZTCommonMethod::imageNamed(kHeaderLineImage);
    // A missing image gives a line of zero height; the view is still made because the content view
    // is placed from its frame.
    const double lineHeight = line ? line.size().height : 0;
    headerLine_ = ui::ImageView::make(line ? line.stretchable(10, 0) : line);
    headerLine_->setFrame({0, titleTop - lineHeight, ui::Screen::main().applicationFrame().width(), lineHeight});
    baseView_->addSubview(headerLine_);

    if (contentView_) {
        // Centres the content between the top of the screen and 20 points above the line: a line
        // at 400 puts the centre at 190.
        contentView_->setCenter({w / 2, (headerLine_->frame().minY() - 20) / 2});
        baseView_->addSubview(contentView_);
    }
}

void ZTActionSheet::show() { masksview_->masksviewWithContentView(baseView_); }

void ZTActionSheet::dismiss() { masksview_->removemasksview(); }

void ZTActionSheet::buttonClickMethod(ui::Button& button)
{
    // A delegate that is gone cannot answer: the sheet stays.
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    // The local strong references keep the sheet and the delegate alive through the callback, even
    // if the owner drops the sheet inside it. The mask is told to go before the delegate hears of
    // the tap.
    auto self = sharedAs<ZTActionSheet>();
    dismiss();
    delegate->actionSheet(*self, button.tag());
}

/*
 * Lays out three white labels and a level bar once, in the constructor, and afterwards only
 * changes their contents. setAccount is the single path for data: it stores the record, then
 * writes the texts and the progress from it. A missing record or field therefore gives blank text
 * and level 0, not leftovers from the record before.
 */
#include "app/messages/ZTAccountCenterInfoView.h"

#include "app/service/entity/ZTAccountEntity.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"

namespace {

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, const ui::Font& font, double alpha = 1)
{
    auto label = ui::Label::make(frame);
    label->setFont(font);
    label->setTextColor(ui::Color::white().withAlpha(alpha));
    label->setNumberOfLines(1);
    return label;
}

} // namespace

ZTAccountCenterInfoView::ZTAccountCenterInfoView(const ui::Rect& frame) : ui::View(frame)
{
    nickLB_ = whiteLabel(kNickFrame, ui::Font::boldSystemFont(kNickFontSize));
    lvLB_ = whiteLabel(kLevelFrame, ui::Font::systemFont(kLevelFontSize));
    introLB_ = whiteLabel(kIntroFrame, ui::Font::systemFont(kIntroFontSize), kIntroAlpha);
    levelView_ = ui::ProgressView::make();
    levelView_->setFrame(kLevelBarFrame);
    levelView_->setProgressTintColor(ui::Color::white());
    levelView_->setTrackTintColor(ui::Color::white().withAlpha(kTrackAlpha));
    // The casts give the braced list one element type, since labels and a progress view could not
    // otherwise share it.
    for (const std::shared_ptr<ui::View>& view : {std::static_pointer_cast<ui::View>(nickLB_),
                                                   std::static_pointer_cast<ui::View>(lvLB_),
                                                   std::static_pointer_cast<ui::View>(levelView_),
                                                   std::static_pointer_cast<ui::View>(introLB_)})
        addSubview(view);
}

std::shared_ptr<ZTAccountCenterInfoView> ZTAccountCenterInfoView::accountCenterInfoViewWithFrame(const ui::Rect& frame)
{
    return std::make_shared<ZTAccountCenterInfoView>(frame);
}

std::string ZTAccountCenterInfoView::levelText(const ZTAccountEntity& account)
{
    const auto& grade = account.grade;
    // Level 3 with the name "Novice" gives "LV3Novice"; a grade without a name gives just "LV3".
    return "LV" + std::to_string(grade ? grade->level : 0) + (grade ? grade->name.value_or("") : std::string());
}

void ZTAccountCenterInfoView::setAccount(std::shared_ptr<ZTAccountEntity> account)
{
    account_ = std::move(account);
    // A default record stands in when the pointer is null, so the lines below need no null checks
    // of their own and a reused block is reset. Being static, it is built once, on the first call.
    static const ZTAccountEntity nobody;
    const ZTAccountEntity& shown = account_ ? *account_ : nobody;
    nickLB_->setText(shown.nick.value_or(""));
    lvLB_->setText(levelText(shown));
    introLB_->setText(shown.intro.value_or(""));
    levelView_->setProgress(shown.getProgress(), true);
}

#pragma once

// The head of a section of the goods search's keyword table: its title and,
// for the history, a clear button that acts as soon as it is touched.

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Label;
}

class ZTSearchSectionView : public ui::TableViewHeaderFooterView {
public:
    static constexpr std::string_view kReuseIdentifier = "HeaderIdentifier";
    static constexpr double kHeight = 30;

    explicit ZTSearchSectionView(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTSearchSectionView"; }

    // The screen sets its text.
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }

    // Shows the clear button with the action on touch-down; a reused head
    // keeps the actions it was given.
    template <class T>
    void addOperaTarget(const std::shared_ptr<T>& target, void (T::*operaAction)())
    {
        deleteButton_->setHidden(false);
        deleteButton_->addTarget(target, operaAction, ui::ControlEvent::TouchDown);
    }
    void hiddenHistoryRecord() { deleteButton_->setHidden(true); }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> deleteButton_;
};

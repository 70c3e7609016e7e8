/*
 * Declares a small view that keeps a number and a name both as values and as label text. The
 * setters write both forms and so keep them in step; text written straight to one of the exposed
 * labels would not show up in number() or name().
 */
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Label;
}

// One counter of the member strip: the number over its name, centred.
class NumberLabel : public ui::View {
public:
    static constexpr double kFontSize = 12;
    static constexpr double kGap = 3;
    static constexpr std::string_view kColor = "3c3c3c";

    explicit NumberLabel(const ui::Rect& frame);
    static std::shared_ptr<NumberLabel> make(const ui::Rect& frame);
    const char* className() const override { return "NumberLabel"; }

    int number() const { return number_; }
    void setNumber(int number);
    const std::string& name() const { return name_; }
    void setName(std::string name);

    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

private:
    int number_ = 0;
    std::string name_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
};

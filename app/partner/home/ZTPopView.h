#pragma once

// The nickname pop-up: one for the whole process, laid over the key window
// on top of the shared transparent mask. It shows the nickname it was given
// in a field under "CHANGE THE NICKNAME" / "修改昵称"; cancel and modify both
// close it, and nothing is sent or stored.

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

class ZTPopView : public ui::View {
public:
    static constexpr std::string_view kTitle = "CHANGE THE NICKNAME";
    static constexpr std::string_view kSubtitle = "修改昵称";
    static constexpr std::string_view kCaption = "NICKNAME";
    static constexpr std::string_view kSubcaption = "昵称";
    static constexpr std::string_view kTitleFontName = "Futura LT";
    static constexpr double kTitleFontSize = 30;
    static constexpr double kSubtitleFontSize = 16;
    static constexpr std::string_view kCancelImage = "btn_cancle";
    static constexpr std::string_view kModifyImage = "btn_modify";
    static constexpr ui::Size kButtonSize{70, 25};
    static constexpr double kButtonInset = 30;
    static constexpr double kFieldHeight = 30;
    static constexpr double kFieldMinimumWidth = 50;
    static constexpr std::string_view kModifyLog = "ZTPopView: modify pressed";

    const char* className() const override { return "ZTPopView"; }

    static std::shared_ptr<ZTPopView> sharedPopView();

    // Shown in the field at the next show.
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
    const std::optional<std::string>& message() const { return message_; }

    // Over the mask on the key window, on top of all else, with its content built anew.
    void showPopView();
    // Off the key window, with the mask.
    void hidden();
    void cancleAction();
    void modifyAction();

    const std::shared_ptr<ui::TextField>& txtField() const { return txtField_; }
    void setTxtField(std::shared_ptr<ui::TextField> field) { txtField_ = std::move(field); }

    // The parts of the latest show, for tests.
    const std::shared_ptr<ui::View>& dimView() const { return dim_; }
    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::shared_ptr<ui::View>& innerPanel() const { return inner_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
    const std::shared_ptr<ui::Label>& captionLabel() const { return caption_; }
    const std::shared_ptr<ui::Label>& subcaptionLabel() const { return subcaption_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_; }
    const std::shared_ptr<ui::Button>& modifyButton() const { return modify_; }

    void layoutSubviews() override;

private:
    void buildContent();

    std::optional<std::string> message_;
    std::shared_ptr<ui::TextField> txtField_;
    std::shared_ptr<ui::View> dim_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::View> inner_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    std::shared_ptr<ui::Label> caption_;
    std::shared_ptr<ui::Label> subcaption_;
    std::shared_ptr<ui::Button> cancel_;
    std::shared_ptr<ui::Button> modify_;
};

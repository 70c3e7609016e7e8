/*
 * Declares a control that picks its look from maps keyed by control state. The plain getters read
 * one state's entry, the current ones resolve the present state with its fallbacks, and the
 * setters update the subviews or ask for a redraw. Subclasses adjust the geometry through the
 * virtual rectangle methods, which work from the bounds to the content rectangle and from there to
 * title and image.
 */
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

// The type sets the title colour used when no state supplies one: white for Custom, the tint
// colour for the others.
enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

// Title, title colour, image and background image per state; a state with
// no value of its own shows the normal state's. The image sits left of the
// title, the pair placed by the content alignment inside the content insets,
// each shifted by its own insets.
class Button : public Control {
public:
    Button();
    explicit Button(const Rect& frame);
    explicit Button(ButtonType type);
    static std::shared_ptr<Button> make(ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> make(const Rect& frame);
    const char* className() const override { return "Button"; }
    ButtonType buttonType() const { return type_; }

    std::optional<std::string> title(ControlStates state) const;
    void setTitle(std::optional<std::string> title, ControlStates state);
    std::optional<AttributedString> attributedTitle(ControlStates state) const;
    void setAttributedTitle(std::optional<AttributedString> title, ControlStates state);
    std::optional<Color> titleColor(ControlStates state) const;
    void setTitleColor(std::optional<Color> color, ControlStates state);
    Image image(ControlStates state) const;
    void setImage(Image image, ControlStates state);
    Image backgroundImage(ControlStates state) const;
    void setBackgroundImage(Image image, ControlStates state);

    // These follow state(), so their results can change without a setter being called.
    std::optional<std::string> currentTitle() const;
    std::optional<AttributedString> currentAttributedTitle() const;
    Color currentTitleColor() const;
    Image currentImage() const;
    Image currentBackgroundImage() const;

    // Created on first use.
    std::shared_ptr<Label> titleLabel();
    // Asking for either view creates it and adds it as a subview, even when there is nothing to
    // show; refresh() then hides it until there is.
    std::shared_ptr<ImageView> imageView();

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& e);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& e);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& e);
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool v) { adjustsWhenHighlighted_ = v; }
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool v) { adjustsWhenDisabled_ = v; }
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool v) { showsTouch_ = v; }

    virtual Rect backgroundRectForBounds(const Rect& bounds) const { return bounds; }
    // layoutSubviews() passes this result to the two methods below, so an override here moves both
    // title and image.
    virtual Rect contentRectForBounds(const Rect& bounds) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    std::optional<std::string> visibleText() const override { return currentTitle(); }
    // Holds back single-tap recognizers, so that a tap on the button stays with the button; other
    // gestures are not blocked here.
    bool blocksGestureRecognizer(const GestureRecognizer& recognizer) const override { return isSingleTap(recognizer); }

protected:
    void stateDidChange() override;

private:
    // The body is in Button.cpp, which works because this private template is used there alone.
    template <class T>
    static std::optional<T> lookup(const std::map<ControlStates, T>& m, ControlStates state);
    // Must follow a change to the title, colour or image maps, since the subviews hold copies of
    // the resolved values.
    void refresh();
    Size titleSize() const;
    Size imageSize() const;

    // Fixed at construction; there is no setter.
    ButtonType type_ = ButtonType::Custom;
    // A missing key means the state has no value of its own. The setters erase entries to keep
    // that so, and lookup() relies on it.
    std::map<ControlStates, std::string> titles_;
    std::map<ControlStates, AttributedString> attributedTitles_;
    std::map<ControlStates, Color> titleColors_;
    std::map<ControlStates, Image> images_;
    std::map<ControlStates, Image> backgroundImages_;
    // Both views stay null until a value or a caller needs them, so code that uses the fields
    // directly checks them first.
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
    bool showsTouch_ = false;
};

} // namespace ui

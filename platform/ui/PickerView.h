#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class PickerView;
class ScrollView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView&) = 0;
    virtual int numberOfRows(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) { return std::nullopt; }
    // A view for the row instead of a title; `reusing` is the view shown there before, if any.
    virtual std::shared_ptr<View> viewForRow(PickerView&, int /*row*/, int /*component*/,
                                             const std::shared_ptr<View>& /*reusing*/)
    {
        return nullptr;
    }
    virtual std::optional<double> widthForComponent(PickerView&, int /*component*/) { return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, int /*component*/) { return std::nullopt; }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

// Wheels of rows side by side (216 points high). Dragging a wheel rests on
// a whole row and reports it; selectRow from code does not report.
class PickerView : public View {
public:
    explicit PickerView(const Rect& frame = {});
    ~PickerView() override;
    static std::shared_ptr<PickerView> make(const Rect& frame = {});
    const char* className() const override { return "PickerView"; }
    static constexpr double kHeight = 216;
    static constexpr double kDefaultRowHeight = 32;

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool v) { showsSelectionIndicator_ = v; }

    void reloadAllComponents();
    // Reloads one wheel; its selection is kept when still in range, else the last row.
    void reloadComponent(int component);
    int numberOfComponents() const { return static_cast<int>(wheels_.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 when the wheel has no rows.
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated);
    // The view shown for a row (after layout).
    std::shared_ptr<View> viewForRow(int row, int component) const;
    std::shared_ptr<ScrollView> wheel(int component) const;

    // ---- test driver: turns the wheel to the row as a finger would, and reports it.
    void spinTo(int row, int component);

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }

    // From the wheels.
    void wheelCameToRest(int component);

private:
    struct Wheel;
    class WheelDelegate;
    void buildWheel(int component);
    double rowHeight(int component) const;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = true;
    std::vector<std::unique_ptr<Wheel>> wheels_;
    bool loaded_ = false;
};

} // namespace ui

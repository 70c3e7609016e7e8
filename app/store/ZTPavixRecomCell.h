/*
 * Declares a table cell that is built once and refilled through setTopic; the cell shares
 * ownership of its views but only watches its topic.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

struct ZTTopicEntity;
namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A recommended experience report in one line: the goods' picture, the
// report's title and how often it was read.
class ZTPavixRecomCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "pavixrecomCell";
    // Shown from construction until the first setTopic.
    static constexpr std::string_view kIconImage = "tag_header_beauty_girl";
    static constexpr std::string_view kPlaceholderImage = "slider_userheader";

    explicit ZTPavixRecomCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTPavixRecomCell"; }

    // Takes null as well: the title is then empty and the count 0.
    void setTopic(const std::shared_ptr<ZTTopicEntity>& topic);
    // Null once the topic's owners have let it go, though the texts stay on the cell.
    std::shared_ptr<ZTTopicEntity> topic() const { return topic_.lock(); }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& viewsLabel() const { return viewsLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    // Weak, so a cell does not keep a topic alive; someone else must hold it for topic() to return
    // it.
    std::weak_ptr<ZTTopicEntity> topic_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> viewsLabel_;
    std::shared_ptr<ui::View> lineView_;
};

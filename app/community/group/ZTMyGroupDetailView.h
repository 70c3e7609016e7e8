#pragma once

#include "app/shell/views/ZTBaseTableView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ZTBaseGroupEntity;
struct ZTTopicEntity;

// The list of a group's page. Row objects: the group record (row 0), the
// pinned topic records (rows 1 to P, P = the number of topicsData), then one
// topic-row layout per ordinary topic. A row's kind is told by its index.
class ZTMyGroupDetailView : public ZTBaseTableView {
public:
    static constexpr std::string_view kTopicReuseIdentifier = "groupDetailId";

    using ZTBaseTableView::ZTBaseTableView;
    const char* className() const override { return "ZTMyGroupDetailView"; }

    enum class RowKind { Header, Pinned, Topic };
    RowKind rowKind(std::size_t row) const;

    const std::shared_ptr<ZTBaseGroupEntity>& groupHeader() const { return groupHeader_; }
    // Keeps the group as row 0, without separators, and reloads.
    void setGroupHeader(const std::shared_ptr<ZTBaseGroupEntity>& group);

    // The pinned topics of the last refresh.
    std::vector<std::shared_ptr<ZTTopicEntity>> topicsData;

    // Every row but the header rebuilt: the pinned records, then the topics.
    void refreshingTable(const std::vector<std::shared_ptr<ZTTopicEntity>>& topics) override;
    // The topic becomes the first topic row.
    void insertNewTopic(const std::shared_ptr<ZTTopicEntity>& topic);
    // Removes the first topic row of that topic (pinned rows stay); reloads in every case.
    void removeTopic(const std::string& topicId);

    // The topic of a pinned or topic row; none for the header.
    std::shared_ptr<ZTTopicEntity> topicAt(std::size_t row) const;
    // The index of the first topic row of the topic, if any.
    std::optional<std::size_t> topicRowOf(const std::string& topicId) const;
    // Whether a pinned or topic row holds the topic.
    bool holdsTopic(const std::string& topicId) const;
    std::size_t topicRowCount() const;

    using ZTBaseTableView::cellForRow;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ZTBaseGroupEntity> groupHeader_;
};

#pragma once

// A partner game's information page, in the game's own colours: the header
// picture, the name as title, and five rows (basic data, the remark with its
// strip of screenshots and video, the summary, the latest news, further
// details). The poster plays the video full screen; a screenshot opens the
// image viewer at that picture.

#include "app/partner/ZTInfoRemarkCell.h"
#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
class Label;
} // namespace ui

struct ZTGameInfo;

class ZTGameInfoViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public RemarkDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTGameInfoViewController";
    static constexpr double kEstimatedRowHeight = 100;
    static constexpr double kFooterHeight = 10;
    static constexpr int kRowCount = 5;

    ZTGameInfoViewController();
    ~ZTGameInfoViewController() override;
    const char* className() const override { return "ZTGameInfoViewController"; }

    // ---- set by the opener before the push
    // The game's "download_id"; without one nothing is asked.
    void setGame_id(std::string gameId) { game_id_ = std::move(gameId); }
    const std::string& game_id() const { return game_id_; }
    // The name as the opener knew it; kept only (the title shows the loaded record's name).
    void setTitleName(std::string titleName) { titleName_ = std::move(titleName); }
    const std::string& titleName() const { return titleName_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void createUI() override;
    // "game_id" from the developer opener.
    bool setOpenerValue(std::string_view key, const std::string& value) override;

    void backAction();
    // Fills the page from the loaded record.
    void reloadContent();

    // The loaded record (none until the first answer with a game).
    const std::shared_ptr<ZTGameInfo>& gameinfo() const { return gameinfo_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::TableView>& tableview() const { return tableview_; }
    const std::shared_ptr<ui::View>& barView() const { return barView_; }

    // The height of row `row` for the record (none before the answer), with
    // W the main screen's width.
    static double rowHeight(int row, const ZTGameInfo* gameinfo);

    // ---- RemarkDelegate
    void tapForPlayVideo(const std::string& videoURL) override;
    void tapForShowDetail(int index, const std::vector<std::string>& images) override;

    // ---- table
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void loadGameInfo();

    std::string game_id_;
    std::string titleName_;
    std::shared_ptr<ZTGameInfo> gameinfo_;
    std::shared_ptr<ui::View> barView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> headerView_;
    std::shared_ptr<ui::TableView> tableview_;
};

// The page and its image viewer, as scenes of the storyboard "Home".
void registerGameInfoScreens();

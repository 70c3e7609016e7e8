/*
 * Drives a goods search from the typed word to the result tiles, with one object serving as data
 * source and delegate of two tables, one of words and one of results. A typed or tapped word goes
 * through searchMethod, which stores it in the history and calls loadGoods; the answer reaches
 * applyAnswer, which rebuilds the rows and shows the results layer. Sort taps enter at loadGoods
 * directly and pull-ups repeat the recorded search from a later offset. The table callbacks tell
 * the two tables apart by address. Requests and notifications hold the controller weakly, so what
 * arrives after it is gone is ignored.
 */
#include "app/store/search/ZTStoreSearchVC.h"

#include "app/service/client/ZTSearchClient.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTAdContentEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTKeyWordEntity.h"
#include "app/service/entity/ZTKeyWordsEntity.h"
#include "app/service/entity/ZTSearchEntity.h"
#include "app/service/entity/ZTSearchRsEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RWSearchBar.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/lists/ZTGoodsCategoryCell.h"
#include "app/store/lists/ZTGoodsCategoryHeader.h"
#include "app/store/lists/ZTSearchSectionView.h"
#include "app/store/search/ZTGoodsSearchHotWordCell.h"
#include "app/store/search/ZTGoodsSearchHotWordCellFrame.h"
#include "app/store/search/ZTSearchHistory.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <cmath>

ZTStoreSearchVC::ZTStoreSearchVC() = default;
ZTStoreSearchVC::~ZTStoreSearchVC() = default;

// The loads come before the views exist, which works because each of them checks tableView_ before
// reloading it. The search bar must be made before the table, since contentFrame measures from the
// bar's lower edge.
void ZTStoreSearchVC::createUI()
{
    historys_.clear();
    keywords_.clear();
    showResultFrames_.clear();
    results_.clear();
    loadKeywords();
    loadHistorys();
    createSearchBar();
    createTable();
}

void ZTStoreSearchVC::createSearchBar()
{
    const auto screen = ui::Screen::main().bounds();
    // The shorter side gives the same bar width in portrait and landscape: on a 375 x 667 screen
    // side is 375 and the bar is 320 wide, on a 414 wide one about 353.
    const double side = std::min(screen.width(), screen.height());
    searchbar_ = RWSearchBar::make({0, belowStatusBar().y(), 320.0 / 375.0 * side, 40});
    searchbar_->setPlaceholder(std::string(kPlaceholder));
    searchbar_->setIsCleanBackgroud(true);
    searchbar_->setFont(ui::Font::systemFont(12));
    searchbar_->setTextBackground(ui::Color::white());
    searchbar_->setShowsCancelButton(true);
    searchbar_->setCancelButtonTitle(std::string(kCancelTitle));
    searchbar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(sharedAs<ZTStoreSearchVC>()));
    searchbar_->setIdentifier("goodsSearchBar");
    // No bar shows it as its title: the search bar is the view's first row,
    // below the status bar.
    view()->addSubview(searchbar_);
    searchbar_->becomeFirstResponder();
}

// Computed anew on each call from the view's current bounds, so callers can use it to undo an
// earlier resize. With bounds 667 high and a bar ending at 60 it gives top 60 and height 607.
// Without a bar the area starts right below the status bar.
ui::Rect ZTStoreSearchVC::contentFrame()
{
    const ui::Rect bounds = view()->bounds();
    const double top = searchbar_ ? searchbar_->frame().maxY() : belowStatusBar().y();
    return {bounds.x(), top, bounds.width(), bounds.maxY() - top};
}

void ZTStoreSearchVC::createTable()
{
    auto self = sharedAs<ZTStoreSearchVC>();
    // Under the search bar, down to the bottom: no bar takes room there.
    tableView_ = ui::TableView::make(contentFrame(), ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(ui::Color::white());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setIdentifier("searchWords");
    view()->addSubview(tableView_);
}

// ---- the keyboard

void ZTStoreSearchVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    keyboardObservers_.clear();
    // The observers are members of this object, so a strong capture in their callbacks could keep
    // the controller alive through its own field.
    std::weak_ptr<ZTStoreSearchVC> weak = sharedAs<ZTStoreSearchVC>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    keyboardObservers_.push_back(center.addObserver(std::string(ui::Keyboard::kWillShowNotification),
                                                    [weak](const fnd::Notification& note) {
                                                        if (auto self = weak.lock())
                                                            self->keyboardWillShow(note, false);
                                                    }));
    // A frame change is also handled by keyboardWillShow, but with the flag that makes it count
    // only while the search field is being edited.
    keyboardObservers_.push_back(center.addObserver(std::string(ui::Keyboard::kDidChangeFrameNotification),
                                                    [weak](const fnd::Notification& note) {
                                                        if (auto self = weak.lock())
                                                            self->keyboardWillShow(note, true);
                                                    }));
    keyboardObservers_.push_back(center.addObserver(std::string(ui::Keyboard::kWillHideNotification),
                                                    [weak](const fnd::Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->keyboardWillHide();
                                                    }));
}

void ZTStoreSearchVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    keyboardObservers_.clear();
}

// Shortens the words table so that its end stays above the keyboard. With onlyWhileEditing set,
// the notification is ignored unless the search field has the focus.
void ZTStoreSearchVC::keyboardWillShow(const fnd::Notification& note, bool onlyWhileEditing)
{
    // The pointer form of any_cast yields null for a payload of another type, so such a
    // notification is skipped instead of throwing.
    const auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo);
    if (!info || !tableView_ || (onlyWhileEditing && !(searchbar_ && searchbar_->textField()->isFirstResponder())))
        return;
    // Starts from the full area, not from the table's present frame, so repeated notifications do
    // not add up. With 600 of height and a keyboard of 291.5, the floor takes off 291 and leaves
    // 309 each time.
    auto frame = contentFrame();
    frame.size.height -= std::floor(info->frameEnd.height());
    tableView_->setFrame(frame);
}

void ZTStoreSearchVC::keyboardWillHide()
{
    if (tableView_)
        tableView_->setFrame(contentFrame());
}

// ---- hot words and history

void ZTStoreSearchVC::loadKeywords()
{
    std::weak_ptr<ZTStoreSearchVC> weak = sharedAs<ZTStoreSearchVC>();
    ZTSearchClient::requestForGetSearchHotWordsWithLimit(
        kHotWordLimit,
        [weak](std::shared_ptr<ZTKeyWordsEntity> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            // A null answer counts as no hot words, which removes their section. The list and its
            // layout are both replaced before the reload, because numberOfSections reads the one
            // and heightForRow the other.
            self->keywords_ = answer ? answer->items : std::vector<std::shared_ptr<ZTKeyWordEntity>>{};
            self->hotWordCellFrame_ = std::make_shared<ZTGoodsSearchHotWordCellFrame>();
            self->hotWordCellFrame_->setKeywords(self->keywords_);
            if (self->tableView_)
                self->tableView_->reloadData();
        },
        nullptr);
}

// The list is emptied before the read, so when nothing can be read the history section goes away
// even though its old layout object remains. The table is reloaded here only through setHistorys,
// that is, after a successful read.
void ZTStoreSearchVC::loadHistorys()
{
    historys_.clear();
    auto read = ZTSearchHistory::read(ZTSearchHistory::path());
    if (read)
        setHistorys(std::move(*read));
}

// Takes over the whole list, newly read or just saved, and rebuilds its layout in the same order.
void ZTStoreSearchVC::setHistorys(std::vector<std::string> historys)
{
    historys_ = std::move(historys);
    std::vector<std::shared_ptr<ZTKeyWordEntity>> words;
    words.reserve(historys_.size());
    for (const auto& keyword : historys_) {
        auto word = std::make_shared<ZTKeyWordEntity>();
        // The layout class takes keyword entities, as it does for the hot words, so each plain
        // string is wrapped in one.
        word->object_id = keyword;
        words.push_back(std::move(word));
    }
    if (!historyCellFrame_)
        historyCellFrame_ = std::make_shared<ZTGoodsSearchHotWordCellFrame>();
    historyCellFrame_->setKeywords(std::move(words));
    if (tableView_)
        tableView_->reloadData();
}

// The list on screen is emptied only once the stored one has been cleared; on failure both stay as
// they are. The layout may be left behind, since an empty historys_ already removes its section.
void ZTStoreSearchVC::removeAllHistory()
{
    if (!ZTSearchHistory::clear(ZTSearchHistory::path()))
        return;
    historys_.clear();
    if (tableView_)
        tableView_->reloadData();
}

// ---- searching

void ZTStoreSearchVC::searchMethod()
{
    const std::string text = searchbar_->text();
    if (text.empty())
        return;
    // save returns the updated list, which goes straight to the words table without reading the
    // file again.
    setHistorys(ZTSearchHistory::save(ZTSearchHistory::path(), text, ZTCommonMethod::getCurrentDate()));
    loadGoods(text, sortType_, 0);
    if (searchbar_->textField()->canResignFirstResponder())
        searchbar_->resignFirstResponder();
}

// Asks for up to kLimit goods starting at offset skip. A skip of 0 means a new list, other values
// extend the present one.
void ZTStoreSearchVC::loadGoods(const std::string& keyword, const std::optional<std::string>& sort, std::int32_t skip)
{
    if (skip == 0)
        ++generation_;
    // Captured after the raise, so a new search carries its own number and a pull-up carries that
    // of the list it extends. If search A gets 1 and search B then gets 2, A's late answer
    // compares 1 with 2 and is not applied; a pull-up begun under 1 is dropped the same way.
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTStoreSearchVC> weak = sharedAs<ZTStoreSearchVC>();
    ZTSearchClient::requestForSearchWithKeyword(
        keyword, std::nullopt, std::string(kGoodType), sort, skip, kLimit, false,
        [weak, generation, skip, keyword, sort](std::shared_ptr<ZTSearchRsEntity> answer, const std::string&,
                                                const ZTSearchClient::OptionalText&) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->generation_ == generation)
                self->applyAnswer(skip, keyword, sort, answer);
            // Runs for outdated answers too, since the footer would otherwise stay in its
            // refreshing state.
            self->endLoadMore();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endLoadMore();
        });
}

// Merges one page into results_ and shows the outcome. A null answer adds nothing: for a new
// search that leaves an empty list and the no-result view, for a pull-up the goods already there.
void ZTStoreSearchVC::applyAnswer(std::int32_t skip, const std::string& keyword,
                                  const std::optional<std::string>& sort,
                                  const std::shared_ptr<ZTSearchRsEntity>& answer)
{
    if (skip == 0) {
        results_.clear();
        // Recorded when the answer arrives, not when the request is sent. If a new search fails,
        // the old list stays and a pull-up still continues the search that filled it.
        searchedKeyword_ = keyword;
        searchedSort_ = sort;
    }
    if (answer)
        results_.insert(results_.end(), answer->hits.begin(), answer->hits.end());
    // The rows are rebuilt from the full list on each page, not appended, because rows hold two
    // goods and a page could begin in the middle of one.
    std::vector<std::shared_ptr<ZTInnerGoodsEntity>> goods;
    goods.reserve(results_.size());
    // A missing hit or one without an object becomes an entity made from an empty JSON object, so
    // there is one entry per hit and the pairing into rows does not shift.
    for (const auto& hit : results_)
        goods.push_back(ZTInnerGoodsEntity::fromDictionary(hit && hit->object ? hit->object->toDictionary()
                                                                              : fnd::Json::object()));
    showResultFrames_ = ZTGoodsCategoryCellFrame::rowsOf(goods);
    showResultTable();
}

void ZTStoreSearchVC::footerRereshing()
{
    // The offset counts hits, not table rows: after two full pages results_ holds 20 hits in 10
    // rows, and the next request must skip 20.
    loadGoods(searchedKeyword_, searchedSort_, static_cast<std::int32_t>(results_.size()));
}

// The check matters for a first search that fails: its error handler comes here before a results
// layer has been built.
void ZTStoreSearchVC::endLoadMore()
{
    if (resultTable_)
        RefreshControls::endRefreshing(*resultTable_, false, true);
}

// ---- layers

void ZTStoreSearchVC::createResultLayer()
{
    auto self = sharedAs<ZTStoreSearchVC>();
    const double W = ui::Screen::main().applicationFrame().width();
    baseView_ = ui::View::make(contentFrame());
    const auto bounds = baseView_->bounds();
    baseView_->setBackgroundColor(view()->backgroundColor());
    baseView_->setIdentifier("searchResults");
    view()->addSubview(baseView_);

    noResultView_ = ui::ImageView::make(ZTCommonMethod::imageNamed(kNoResultImage));
    // The image is centred before the label is made, because the label takes its top from the
    // image's final lower edge.
    noResultView_->setCenter(ui::Point{bounds.width() / 2, bounds.height() / 2});
    baseView_->addSubview(noResultView_);
    const ui::Font tipFont = ui::Font::systemFont(12);
    noResultTip_ = ui::Label::make({0, noResultView_->frame().maxY(), W, tipFont.lineHeight()});
    noResultTip_->setText(std::string(kNoResultText));
    noResultTip_->setTextAlignment(ui::TextAlignment::Center);
    noResultTip_->setFont(tipFont);
    noResultTip_->setTextColor(ui::Color::rgb(198, 198, 198));
    baseView_->addSubview(noResultTip_);

    categoryHeader_ = ZTGoodsCategoryHeader::make();
    categoryHeader_->setHasBanner(false);
    categoryHeader_->setFrame({0, 0, W, kHeaderHeight});
    categoryHeader_->addTarget(self, &ZTStoreSearchVC::categorysShow, &ZTStoreSearchVC::salesSortChooseMethod,
                               &ZTStoreSearchVC::priceSortChooseMethod);
    categoryHeader_->isShowCategoryImage(false);
    categoryHeader_->setChooseTitle(std::string(kAllSortTitle));
    categoryHeader_->isNoCategory(true);
    categoryHeader_->setCategoryChoose(true);
    baseView_->addSubview(categoryHeader_);

    // The table gives up the header's height both at its top and in its size, so it ends level
    // with the layer: in a layer 600 high it starts at 35 and is 565 high.
    resultTable_ = ui::TableView::make(
        {bounds.x(), bounds.y() + kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight});
    resultTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    resultTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    resultTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    resultTable_->setIdentifier("searchResultTable");
    auto footer = std::make_shared<kit::RefreshBackFooter>();
    footer->setRefreshingTarget(self, &ZTStoreSearchVC::footerRereshing);
    footer->stateLabel()->setFont(ui::Font::systemFont(kRefreshFontSize));
    kit::setRefreshFooter(*resultTable_, footer);
    baseView_->addSubview(resultTable_);
}

// Shows either the header and table or the no-result image and tip, never both pairs. The table is
// reloaded only when there are hits, since it is hidden otherwise.
void ZTStoreSearchVC::showResultTable()
{
    if (!baseView_)
        createResultLayer();
    baseView_->setHidden(false);
    const bool hits = !results_.empty();
    noResultView_->setHidden(hits);
    noResultTip_->setHidden(hits);
    categoryHeader_->setHidden(!hits);
    resultTable_->setHidden(!hits);
    if (hits)
        resultTable_->reloadData();
}

// Goes back to the words without discarding the results. The null checks let it run before either
// table has been built.
void ZTStoreSearchVC::hiddenResultTable()
{
    if (baseView_)
        baseView_->setHidden(true);
    loadHistorys();
    // Needed even after loadHistorys, which does not reload the table when it could read nothing.
    if (tableView_)
        tableView_->reloadData();
}

// ---- taps

void ZTStoreSearchVC::chooseHotWordForSearch(ui::Button& sender)
{
    searchbar_->setText(sender.currentTitle().value_or(""));
    searchMethod();
}

void ZTStoreSearchVC::categorysShow(ui::Button& sender)
{
    if (sender.isSelected())
        return;
    sender.setSelected(true);
    // An empty optional sends the request without a sort value and also clears the one that later
    // searches would have reused.
    sortType_.reset();
    loadGoods(searchbar_->text(), sortType_, 0);
}

// The choice is kept in sortType_, so the next searchMethod uses it as well. The list is asked for
// again from offset 0 with the bar's present text, which may differ from the keyword that produced
// the list shown.
void ZTStoreSearchVC::sortBy(std::string_view value)
{
    sortType_ = std::string(value);
    loadGoods(searchbar_->text(), sortType_, 0);
}

void ZTStoreSearchVC::salesSortChooseMethod(SortButton& sender)
{
    // States other than ascending are treated as descending, here and for the price.
    sortBy(sender.sort == SortButton::kAscending ? ZTStoreClient::kSortMonthSalesAsc
                                                 : ZTStoreClient::kSortMonthSalesDesc);
}

void ZTStoreSearchVC::priceSortChooseMethod(SortButton& sender)
{
    sortBy(sender.sort == SortButton::kAscending ? ZTStoreClient::kSortPriceAsc : ZTStoreClient::kSortPriceDesc);
}

// ---- tables

std::shared_ptr<ZTGoodsSearchHotWordCellFrame> ZTStoreSearchVC::layoutOf(int section) const
{
    // Sections shift with the content: with hot words, section 0 is theirs and section 1 the
    // history; without them, the history moves up to section 0. The result can be null while the
    // chosen layout has not been built.
    return section == 0 && showsHotWords() ? hotWordCellFrame_ : historyCellFrame_;
}

int ZTStoreSearchVC::numberOfSections(ui::TableView& table)
{
    // Until the results layer is built resultTable_ is null and cannot equal the address of a real
    // table, so the words table takes the other branch.
    if (&table == resultTable_.get())
        return 1;
    // Each list that is not empty counts for one section: hot words alone give 1, both lists 2,
    // neither 0. viewForHeader and layoutOf rely on this same order.
    return static_cast<int>(showsHotWords()) + static_cast<int>(!historys_.empty());
}

int ZTStoreSearchVC::numberOfRows(ui::TableView& table, int)
{
    if (&table == resultTable_.get())
        return static_cast<int>(showResultFrames_.size());
    return 1;
}

double ZTStoreSearchVC::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    if (&table == resultTable_.get()) {
        return FrameRows::height(showResultFrames_, indexPath);
    }
    const auto layout = layoutOf(indexPath.section);
    // A layout not yet built gives the row no height.
    return layout ? layout->cellHeight : 0;
}

double ZTStoreSearchVC::heightForHeader(ui::TableView& table, int)
{
    return &table == resultTable_.get() ? 0 : ZTSearchSectionView::kHeight;
}

double ZTStoreSearchVC::heightForFooter(ui::TableView& table, int)
{
    return &table == resultTable_.get() ? 0 : kSectionFooterHeight;
}

std::shared_ptr<ui::View> ZTStoreSearchVC::viewForHeader(ui::TableView& table, int section)
{
    if (&table == resultTable_.get())
        return nullptr;
    const std::string identifier(ZTSearchSectionView::kReuseIdentifier);
    // A reused header can still carry the title of another section, so both branches below set it
    // again. A view of a different class fails the cast and a new header is made.
    auto header = std::dynamic_pointer_cast<ZTSearchSectionView>(table.dequeueReusableHeaderFooterView(identifier));
    if (!header)
        header = std::make_shared<ZTSearchSectionView>(identifier);
    header->setFrame({0, 0, ui::Screen::main().applicationFrame().width(), ZTSearchSectionView::kHeight});
    // Section 1 exists only when hot words and history are both present, so it is the history, and
    // its button is wired to clear it.
    if (section == 1) {
        header->titleLabel()->setText(std::string(kHistoryTitle));
        header->addOperaTarget(sharedAs<ZTStoreSearchVC>(), &ZTStoreSearchVC::removeAllHistory);
    } else {
        header->titleLabel()->setText(std::string(showsHotWords() ? kHotTitle : kHistoryTitle));
        header->hiddenHistoryRecord();
    }
    return header;
}

std::shared_ptr<ui::TableViewCell> ZTStoreSearchVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    if (&table == resultTable_.get()) {
        const std::string identifier(kGoodsCellIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTGoodsCategoryCell>(identifier);
        if (!cell)
            cell = std::make_shared<ZTGoodsCategoryCell>(identifier);
        const auto row = static_cast<std::size_t>(indexPath.row);
        cell->setParentVC(sharedAs<ZTStoreSearchVC>());
        // A row beyond the current list gets a null frame instead of reading past the end of the
        // vector.
        cell->setCellFrame(row < showResultFrames_.size() ? showResultFrames_[row] : nullptr);
        return cell;
    }
    const std::string identifier(ZTGoodsSearchHotWordCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTGoodsSearchHotWordCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTGoodsSearchHotWordCell>(identifier);
    // The cell may last have shown the other section, so it is given its layout and its tap target
    // each time it is handed out.
    cell->setCellFrame(layoutOf(indexPath.section));
    cell->contentbuttonAddTarget(sharedAs<ZTStoreSearchVC>(), &ZTStoreSearchVC::chooseHotWordForSearch);
    return cell;
}

// ---- the search bar

void ZTStoreSearchVC::searchBarTextDidBeginEditing(ui::SearchBar&) { hiddenResultTable(); }

void ZTStoreSearchVC::searchBarSearchButtonClicked(ui::SearchBar&) { searchMethod(); }

void ZTStoreSearchVC::searchBarCancelButtonClicked(ui::SearchBar&)
{
    // When the screen sits in a navigation controller, that controller is asked to close;
    // otherwise the screen dismisses itself.
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

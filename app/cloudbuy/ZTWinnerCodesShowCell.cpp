/*
 * Shows a member's codes as a grid inside a table row, with one section per purchase. make()
 * builds the views, setCloudbuyEntity() stores the record, sizes the grid with contentHeight() and
 * reloads it, and the grid then calls back into the data source methods, which read the record
 * afresh through the weak pointer. Because setCloudbuyEntity() writes the winner's heading
 * whatever isMyCode() says, setIsMyCode(true) has to be called after it. Whoever supplies the
 * record must keep it alive while the row is shown.
 */
#include "app/cloudbuy/ZTWinnerCodesShowCell.h"

#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// Used for the labels and for the measurement in codeWidth(), so the column width follows a change
// here.
constexpr double kSmallSize = 12;
// The widest eight-digit code.
constexpr std::string_view kWidestCode = "10000000";
// Below the grid.
constexpr double kBottomGap = 10;

std::shared_ptr<ui::Label> smallGreyLabel() { return ZTAddition::labelWithFont(kSmallSize, "aaaaaa"); }

double codesScreenWidth() { return ui::Screen::main().applicationFrame().width(); }

// Null for a missing record, a section out of range or an empty entry. The pointer is borrowed
// from the record, so callers hold the locked record in a local while they use it.
const ZTCloudbuyRecordEntity* purchase(const ZTCloudbuyEntity* cloud, int section)
{
    if (!cloud || section < 0 || static_cast<std::size_t>(section) >= cloud->user_clouds.size())
        return nullptr;
    return cloud->user_clouds[static_cast<std::size_t>(section)].get();
}

} // namespace

// ---- one code

ZTCodeItemCell::ZTCodeItemCell() : codeLabel_(smallGreyLabel()) { contentView()->addSubview(codeLabel_); }

void ZTCodeItemCell::setShowCode(std::string code)
{
    showCode_ = std::move(code);
    codeLabel_->setText(showCode_);
}

void ZTCodeItemCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    codeLabel_->setFrame(contentView()->bounds());
}

// ---- a purchase's heading

ZTCollectionTitleView::ZTCollectionTitleView() : titleLabel_(smallGreyLabel()) { addSubview(titleLabel_); }

void ZTCollectionTitleView::setShowTitle(std::string title)
{
    showTitle_ = std::move(title);
    titleLabel_->setText(showTitle_);
}

void ZTCollectionTitleView::layoutSubviews()
{
    ui::CollectionReusableView::layoutSubviews();
    titleLabel_->setFrame(bounds());
}

// ---- the row

ZTWinnerCodesShowCell::ZTWinnerCodesShowCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// The views are built after construction because createUI() calls sharedAs(), which needs a
// shared_ptr to own the cell already. A cell constructed directly has no labels or grid, and the
// setters would dereference null.
std::shared_ptr<ZTWinnerCodesShowCell> ZTWinnerCodesShowCell::make(std::string reuseIdentifier)
{
    auto cell = std::make_shared<ZTWinnerCodesShowCell>(std::move(reuseIdentifier));
    cell->createUI();
    return cell;
}

double ZTWinnerCodesShowCell::codeWidth()
{
    return NSStringQen::lineSizeWithFont(kWidestCode, ui::Font::systemFont(kSmallSize)).width;
}

// Takes the screen width, not the grid's: the 20 is the grid's two side margins. Five codes have
// four gaps, so a width of 320 with codes 50 wide gives (300 - 250) / 4 = 12.5.
double ZTWinnerCodesShowCell::codeSpacing(double width)
{
    return (width - 20 - kCodesPerLine * codeWidth()) / (kCodesPerLine - 1);
}

float ZTWinnerCodesShowCell::contentHeight(const ZTCloudbuyEntity* cloud)
{
    if (!cloud)
        return kMaxHeight;
    // The dividing line is counted as 1 although it is 0.5 high, which leaves half a point spare.
    // The fixed part is 35 + 1 + 10 = 46.
    float height = static_cast<float>(kTitleHeight + 1 + kBottomGap);
    for (const auto& record : cloud->user_clouds) {
        const auto codes = record ? static_cast<int>(record->codes.size()) : 0;
        // Rounds up to whole lines: 7 codes give (7 + 4) / 5 = 2 lines, so one such purchase makes
        // the row 46 + 25 + 44 = 115 high. Two of them would make 184, which is cut to 150. An
        // empty entry still counts its heading, since numberOfSections() keeps its section.
        height += static_cast<float>(kHeadingHeight) +
                  static_cast<float>((codes + kCodesPerLine - 1) / kCodesPerLine) * static_cast<float>(kCodeHeight);
    }
    return std::min(height, kMaxHeight);
}

void ZTWinnerCodesShowCell::createUI()
{
    const double W = codesScreenWidth();
    const auto content = contentView();
    titleLabel_ = ui::Label::make({10, 0, W - 20, kTitleHeight});
    titleLabel_->setFont(ui::Font::systemFont(14));
    content->addSubview(titleLabel_);
    lineView_ = ui::View::make({6, kTitleHeight, W - 12, kLineHeight});
    lineView_->setBackgroundColor(ui::Color::white(214 / 255.0));
    content->addSubview(lineView_);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {codeWidth(), kCodeHeight};
    // Practically zero, so that lines of codes sit flush and contentHeight() can count kCodeHeight
    // for a line with no gap.
    layout->minimumLineSpacing = 0.000001;
    layout->minimumInteritemSpacing = codeSpacing(W);
    layout->headerReferenceSize = {W - 20, kHeadingHeight};
    const double top = kTitleHeight + kLineHeight;
    // A starting height for the tallest row, 150 - 35.5 - 10 = 104.5; setCloudbuyEntity() replaces
    // it once there is a record.
    collectionView_ = ui::CollectionView::make({10, top, W - 20, kMaxHeight - top - kBottomGap}, layout);
    collectionView_->setBackgroundColor(ui::Color::clear());
    // Both classes must be registered under the identifiers that cellForItem() and
    // viewForSupplementaryElement() dequeue with.
    collectionView_->registerCellClass<ZTCodeItemCell>(std::string(ZTCodeItemCell::kReuseIdentifier));
    collectionView_->registerSupplementaryClass<ZTCollectionTitleView>(
        ui::kCollectionElementKindSectionHeader, std::string(ZTCollectionTitleView::kReuseIdentifier));
    const auto self = sharedAs<ZTWinnerCodesShowCell>();
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    content->addSubview(collectionView_);
}

// The format must hold one %d, which receives the record's total copies. Nothing changes if the
// record is gone.
void ZTWinnerCodesShowCell::showHeading(std::string_view format)
{
    const auto cloud = cloud_.lock();
    if (!cloud)
        return;
    titleLabel_->setAttributedText(ZTCloudbuyTexts::digitsInOrange(fnd::format(format, cloud->copies_total),
                                                                   ui::Font::systemFont(14),
                                                                   ZTCommonMethod::hexColor("333333", 1)));
}

void ZTWinnerCodesShowCell::setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloud)
{
    // Stored before anything else because showHeading() and the grid's callbacks read the record
    // from here.
    cloud_ = cloud;
    if (!cloud)
        return;
    showHeading("获奖者共购买%d份");
    const double top = lineView_->frame().maxY();
    // Takes the title, the line and the bottom gap off the row's height: a row of 115 leaves 69.5
    // for a heading and two lines of codes, which need 69.
    collectionView_->setFrame({10, top, codesScreenWidth() - 20, contentHeight(cloud.get()) - top - kBottomGap});
    collectionView_->reloadData();
}

// False only stores the flag; the heading keeps its text until the next setCloudbuyEntity().
void ZTWinnerCodesShowCell::setIsMyCode(bool isMyCode)
{
    isMyCode_ = isMyCode;
    if (isMyCode)
        showHeading("您共购买%d份");
}

// The argument is the grid's bottom edge within the row, not its height: with the top at 35.5, 140
// gives a height of 104.5.
void ZTWinnerCodesShowCell::setCollectionViewHeight(float y)
{
    ui::Rect frame = collectionView_->frame();
    frame.size.height = y - frame.minY();
    collectionView_->setFrame(frame);
}

// Zero once the record has been released, so a late reload shows an empty grid.
int ZTWinnerCodesShowCell::numberOfSections(ui::CollectionView&)
{
    const auto cloud = cloud_.lock();
    return cloud ? static_cast<int>(cloud->user_clouds.size()) : 0;
}

int ZTWinnerCodesShowCell::numberOfItems(ui::CollectionView&, int section)
{
    const auto cloud = cloud_.lock();
    const auto* record = purchase(cloud.get(), section);
    return record ? static_cast<int>(record->codes.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> ZTWinnerCodesShowCell::cellForItem(ui::CollectionView& grid,
                                                                          const ui::IndexPath& indexPath)
{
    auto cell = grid.dequeueReusableCellAs<ZTCodeItemCell>(std::string(ZTCodeItemCell::kReuseIdentifier), indexPath);
    const auto cloud = cloud_.lock();
    const auto* record = purchase(cloud.get(), indexPath.section);
    const auto codes = record ? record->codes.texts() : std::vector<std::string>();
    const auto item = static_cast<std::size_t>(indexPath.row);
    // Written on every dequeue, with an empty string past the end, because a reused cell still
    // holds its former code.
    cell->setShowCode(item < codes.size() ? codes[item] : std::string());
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> ZTWinnerCodesShowCell::viewForSupplementaryElement(
    ui::CollectionView& grid, std::string_view kind, const ui::IndexPath& indexPath)
{
    auto heading = std::dynamic_pointer_cast<ZTCollectionTitleView>(grid.dequeueReusableSupplementaryView(
        kind, std::string(ZTCollectionTitleView::kReuseIdentifier), indexPath));
    const auto cloud = cloud_.lock();
    if (const auto* record = purchase(cloud.get(), indexPath.section); heading && record) {
        const auto time = NSStringQen::dateShowYMDHMSFromString(record->buy_time.value_or(""));
        // If no time can be shown, the heading keeps its copies part, such as （3份）.
        heading->setShowTitle(fnd::format("%@（%d份）", time.value_or(""), record->buy_copies));
    }
    return heading;
}

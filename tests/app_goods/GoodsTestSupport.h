#pragma once

// The style chooser, its sheet and the goods bar hosted as the own-store
// goods page hosts them, with records made here or loaded from the sandbox.

#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsStyleEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/kit/Tools.h"
#include "app/store/goods/StyleView.h"
#include "app/store/goods/ZTGoodsMutual.h"
#include "app/store/goods/ZTGoodsStyleShowView.h"

#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace goodstest {

inline std::shared_ptr<ZTGoodsStyleEntity> style(std::int32_t index, std::string name, float price, std::int32_t num,
                                                 float maxDiscount = 0)
{
    auto s = std::make_shared<ZTGoodsStyleEntity>();
    s->style_index = index;
    s->name = std::move(name);
    s->price = price;
    s->num = num;
    s->max_discount = maxDiscount;
    return s;
}

inline std::shared_ptr<ZTInnerGoodsEntity> goodsWith(std::vector<std::shared_ptr<ZTGoodsStyleEntity>> styles,
                                                     std::int32_t platform = 2)
{
    auto g = std::make_shared<ZTInnerGoodsEntity>();
    g->id = "g9001";
    g->name = "测试商品";
    g->platform = platform;
    g->styles = std::move(styles);
    return g;
}

// Snapshots go to $PLUMGROVE_KEEP_SNAPSHOTS too when it names a folder, to be looked at.
inline void keep(const ui::Image& image, const std::string& name)
{
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

// The screen at scale 2 as a PNG in `dir`, and kept as above; false when it
// cannot be drawn or written.
inline bool snapshotScreen(const std::filesystem::path& dir, const std::string& name)
{
    auto image = render::renderScreen(2);
    if (!image)
        return false;
    keep(image, name);
    return render::writePNG(image, dir / name);
}

// The own-store goods page's calls on the chooser, the sheet and the bar,
// in the page's order, counting each action it receives.
class ChooserHost : public BaseViewController {
public:
    static constexpr std::string_view kNoStock = "库存不足，请稍后购买";
    static constexpr std::string_view kNoStyle = "您还未选择款式!";
    static constexpr std::string_view kAdded = "添加购物车成功";

    std::shared_ptr<ZTInnerGoodsEntity> goods;
    std::shared_ptr<StyleView> chooser;
    std::shared_ptr<ZTGoodsStyleShowView> sheet;
    std::shared_ptr<ZTGoodsMutual> bar;
    int buys = 0, adds = 0, sures = 0, closes = 0;
    int cartAnswers = 0;

    // The bar as the page makes it once its loads have finished.
    void makeBar()
    {
        const double w = ui::Screen::main().applicationFrame().width();
        bar = ZTGoodsMutual::make({0, view()->frame().height() - 49, w, 49});
        bar->setParentVC(sharedAs<ChooserHost>());
        bar->setGoodsEntity(goods);
        bar->addTargetForInnerStore(sharedAs<ChooserHost>(), &ChooserHost::buyMethod, &ChooserHost::addMethod);
        view()->addSubview(bar);
    }

    void addMethod() { open(StyleView::kOperaAdd); }
    void buyMethod() { open(StyleView::kOperaBuy); }
    void showMethod() { open(StyleView::kOperaChoose); }

    void open(std::int32_t operaStyle)
    {
        if (!chooser)
            chooser = StyleView::make();
        if (!sheet)
            sheet = ZTGoodsStyleShowView::make();
        chooser->setGoodsEntity(goods);
        chooser->setFrame({{0, 0}, chooser->viewSize()});
        chooser->setOpera_style(operaStyle);
        chooser->addTarget(sharedAs<ChooserHost>(), &ChooserHost::buyRightNow, &ChooserHost::addToShoppingcart,
                           &ChooserHost::sureOpera, &ChooserHost::closeChooseView);
        sheet->setContentView(chooser);
        sheet->show();
    }

    // A complete choice, else the toast that says what is missing.
    bool checkChoice()
    {
        if (chooser->selected_number() == 0) {
            Tools::showToastWithMessage(kNoStock);
            return false;
        }
        if (chooser->selected_style() == StyleView::kNoStyle) {
            Tools::showToastWithMessage(kNoStyle);
            return false;
        }
        return true;
    }

    void buyRightNow()
    {
        ++buys;
        if (!checkChoice())
            return;
        sheet->hidden();
        auto confirm = std::make_shared<ZTSureOrderVC>();
        confirm->setSendArr({{goods->id.value_or(""), chooser->selected_number(), chooser->selected_style()}});
        navigationController()->pushViewController(confirm, true);
    }

    void addToShoppingcart()
    {
        ++adds;
        if (!checkChoice())
            return;
        std::weak_ptr<ChooserHost> weak = sharedAs<ChooserHost>();
        ZTStoreClient::requestForAddGoodsToShoppingCartWithGoodsID(
            goods->id.value_or(""), chooser->selected_number(), chooser->selected_style(),
            [weak](auto) {
                if (auto self = weak.lock())
                    ++self->cartAnswers;
                Tools::showToastWithMessage(kAdded);
            },
            {});
        sheet->hidden();
    }

    void sureOpera()
    {
        ++sures;
        if (chooser->opera_style() == StyleView::kOperaBuy)
            buyRightNow();
        else if (chooser->opera_style() == StyleView::kOperaAdd)
            addToShoppingcart();
    }

    void closeChooseView()
    {
        ++closes;
        sheet->hidden();
    }
};

} // namespace goodstest

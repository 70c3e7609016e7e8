/*
 * Lays out one ZTPhotoItem per picture in a scroll view, followed by the add button. A tile's
 * remove tap arrives at deleteAction, which erases from the shared list and runs setShowImages
 * again, so tiles and indexes are rebuilt together. Adding is left to the delegate, and the owner
 * calls setShowImages after it has changed the list.
 */
#include "app/shell/views/ZTPhotoView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

ZTPhotoView::ZTPhotoView()
{
    const double width = ui::Screen::main().bounds().width();
    setFrame({0, 0, width, kHeight});
    scrollView_ = ui::ScrollView::make({0, 0, width, kHeight});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    addSubview(scrollView_);

    addButton_ = ui::Button::make({kMargin, kMargin, kAddSide, kAddSide});
    addButton_->setImage(ui::Image::named(kAddImage), ui::ControlState::Normal);
    addButton_->setIdentifier("photoRowAdd");
    addButton_->addTarget(this, &ZTPhotoView::addNewImage, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(addButton_);
}

// The scroll view also holds the add button, so the tiles are picked out by type. The result is a
// separate vector, which lets setShowImages remove tiles while looping over it.
std::vector<std::shared_ptr<ZTPhotoItem>> ZTPhotoView::items() const
{
    std::vector<std::shared_ptr<ZTPhotoItem>> found;
    for (const auto& sub : scrollView_->subviews())
        if (auto item = std::dynamic_pointer_cast<ZTPhotoItem>(sub))
            found.push_back(std::move(item));
    return found;
}

void ZTPhotoView::setShowImages(const std::shared_ptr<Images>& images)
{
    if (!images)
        return;
    showImages_ = images;
    for (const auto& item : items())
        item->removeFromSuperview();
    const double width = ui::Screen::main().bounds().width();
    scrollView_->setFrame({0, 0, width, kHeight});

    std::weak_ptr<ZTPhotoItemDelegate> self = sharedAs<ZTPhotoView>();
    const int count = static_cast<int>(images->size());
    for (int i = 0; i < count; ++i) {
        auto item = ZTPhotoItem::init();
        item->setFrame({kMargin + kStep * i, 0, ZTPhotoItem::kWidth, ZTPhotoItem::kHeight});
        item->setShowImage((*images)[static_cast<std::size_t>(i)]);
        item->setIndex(i);
        item->setDelegate(self);
        scrollView_->addSubview(item);
    }
    // Two pictures put the add button at 15 + 160 = 175 in a content width of 255; three hide it
    // and need the same 255.
    if (count > 2) {
        addButton_->setHidden(true);
        scrollView_->setContentSize({kMargin + kStep * count, kHeight});
    } else {
        addButton_->setHidden(false);
        addButton_->setFrame({kMargin + kStep * count, kMargin, kAddSide, kAddSide});
        scrollView_->setContentSize({kMargin + kStep * (count + 1), kHeight});
    }
}

void ZTPhotoView::addNewImage()
{
    if (auto d = delegate())
        d->addMoreAction();
}

void ZTPhotoView::deleteAction(int index)
{
    auto images = showImages();
    if (!images || index < 0 || index >= static_cast<int>(images->size()))
        return;
    // Erases in the owner's own vector, so the owner sees the removal without being told.
    images->erase(images->begin() + index);
    setShowImages(images);
}

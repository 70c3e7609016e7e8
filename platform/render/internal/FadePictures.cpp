/*
 * Stores finished pictures of views so that painting can reuse one instead of drawing the subtree
 * again. A painter calls find first and, on a miss, paints and hands the result to keep. Both
 * stamp the entry from one counter, which decides what goes when the bytes pass the bound.
 */
#include "platform/render/internal/FadePictures.h"

#include "platform/render/internal/ViewPainters.h"

#include "platform/ui/View.h"

#include <algorithm>

namespace render::detail {

FadePictures& FadePictures::shared()
{
    static auto* pictures = new FadePictures(); // views may go at exit
    return *pictures;
}

FadePictures::FadePictures() { watchViewsGoing(); }

const QImage* FadePictures::find(const ui::View& v, const Key& key)
{
    for (auto& e : entries_)
        if (e.view == &v && !e.alive.expired() && e.key == key) {
            e.used = ++clock_;
            return &e.picture;
        }
    return nullptr;
}

void FadePictures::keep(const ui::View& v, const Key& key, QImage picture)
{
    // Done before the size check, so a picture too large to keep still removes the view's outdated
    // one.
    forget(&v);
    ++painted_;
    const auto bytes = static_cast<std::size_t>(picture.sizeInBytes());
    if (bytes > kMaxFadePictureBytes)
        return;
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->alive.expired() ? drop(it) : it + 1;
    bytes_ += bytes;
    entries_.push_back({&v, v.weak_from_this(), key, std::move(picture), ++clock_});
    // Cannot empty the list: the new entry has the highest stamp, so it would go last, and alone
    // it fits the bound.
    while (bytes_ > kMaxFadePictureBytes)
        drop(std::min_element(entries_.begin(), entries_.end(),
                              [](const Entry& a, const Entry& b) { return a.used < b.used; }));
}

void FadePictures::forget(const ui::View* v)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.view == v; });
    if (it != entries_.end())
        drop(it);
}

std::vector<FadePictures::Entry>::iterator FadePictures::drop(std::vector<Entry>::iterator entry)
{
    bytes_ -= static_cast<std::size_t>(entry->picture.sizeInBytes());
    return entries_.erase(entry);
}

KeptFadePictures keptFadePictures() { return FadePictures::shared().kept(); }

void forgetFadePicture(const ui::View* view) { FadePictures::shared().forget(view); }

} // namespace render::detail

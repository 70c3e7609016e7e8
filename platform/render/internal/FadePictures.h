#pragma once

// The last picture of each fading view, with what it was painted from, so
// that a fade blends one picture at each step of the view's alpha.

#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class View;
}

namespace render::detail {

// Fading views' pictures, kept while their view lives and shows the same,
// up to this many bytes in all (three screens at scale 3).
inline constexpr std::size_t kMaxFadePictureBytes = std::size_t{36} << 20;
struct KeptFadePictures {
    std::size_t entries = 0;
    std::size_t bytes = 0;
    std::size_t painted = 0; // pictures painted so far
};
KeptFadePictures keptFadePictures();
// Drops what is kept for a view that goes.
void forgetFadePicture(const ui::View* view);

class FadePictures {
public:
    struct Key {
        std::uint64_t signature = 0;
        QRectF extent;
        double scale = 0;
        int hints = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    static FadePictures& shared();

    // The picture kept for `v` and `key`, or null.
    const QImage* find(const ui::View& v, const Key& key);
    // Keeps `picture` as `v`'s, in place of what it had; older ones go
    // past the bound.
    void keep(const ui::View& v, const Key& key, QImage picture);
    void forget(const ui::View* v);
    KeptFadePictures kept() const { return {entries_.size(), bytes_, painted_}; }

private:
    FadePictures();

    struct Entry {
        const ui::View* view;
        std::weak_ptr<const void> alive; // a later view may take the address
        Key key;
        QImage picture;
        std::uint64_t used;
    };
    // Every entry leaves through here, so that its bytes leave the count.
    std::vector<Entry>::iterator drop(std::vector<Entry>::iterator entry);

    std::vector<Entry> entries_;
    std::size_t bytes_ = 0;
    std::size_t painted_ = 0;
    std::uint64_t clock_ = 0;
};

} // namespace render::detail

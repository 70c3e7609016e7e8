#include "app/shell/views/ZTScrollView.h"

#include <cstring>

bool ZTScrollView::panShouldRecognizeSimultaneously(ui::GestureRecognizer& other)
{
    auto view = other.view();
    if (!view || std::strcmp(view->className(), "LayoutContainerView") != 0)
        return false;
    // Asked while the other recognizer is beginning: it is still possible or has just begun.
    const auto state = other.state();
    if (state != ui::GestureState::Possible && state != ui::GestureState::Began)
        return false;
    return contentOffset().x == 0;
}

/*
 * Keeps the side-menu flag in one instance, made on first use.
 */
#include "app/shell/InfoCenter.h"

InfoCenter& InfoCenter::defaultsInfoCenter()
{
    static InfoCenter center;
    return center;
}

void InfoCenter::resetForTesting() { defaultsInfoCenter().isLeftMenuShow_ = false; }

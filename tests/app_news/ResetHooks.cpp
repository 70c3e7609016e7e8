// Every test starts with a fresh UI and HTTP client, no session, no loading
// box and no web page loader of a test.
#include "app/account/User.h"
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "platform/kit/WebView.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    &User::resetForTesting,
    &VQActivityIndicatorView::resetForTesting,
    [] { kit::WebView::setPageLoaderForTesting(nullptr); },
});
} // namespace

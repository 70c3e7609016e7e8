/*
 * Chains the kit components' own resets into one call, since their shared state outlives a single
 * test.
 */
#include "platform/kit/Testing.h"

#include "platform/kit/KeyboardManager.h"
#include "platform/kit/PaymentClient.h"
#include "platform/kit/ShareComposer.h"
#include "platform/kit/StoreProductViewController.h"
#include "platform/kit/SystemSound.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/ui/ViewController.h"

namespace kit {

void resetKitForTesting()
{
    // Picture loads are dropped here, so a decode that ends later finds no load to complete.
    resetWebImageForTesting();
    KeyboardManager::shared().reset();
    ui::resetScreensForTesting();
    ShareComposer::resetForTesting();
    WebView::setPageLoaderForTesting(nullptr);
    PaymentClient::resetForTesting();
    SystemSound::resetForTesting();
    StoreProductViewController::resetForTesting();
}

} // namespace kit

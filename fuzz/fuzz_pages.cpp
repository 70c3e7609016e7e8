// Web pages: laid out at a phone's width, asked their height and title,
// tapped, painted. Nothing leaves the process: pictures and linked pages
// answer as missing.

#include "fuzz/FuzzSupport.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/render/Renderer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare(fuzz::Clock::Manual);
    kit::setImageFetcher([](const std::string&, kit::ImageFetchDone done) {
        done(std::nullopt, fnd::Error{"NSURLErrorDomain", -1, "offline"});
        return std::shared_ptr<kit::ImageFetchToken>();
    });
    kit::WebView::setPageLoaderForTesting(
        [](const kit::URLRequest&, const kit::WebView::PageAnswer& answer) { answer(std::nullopt); });
    auto view = kit::WebView::make({0, 0, 320, 480});
    view->loadHTMLString(std::string(fuzz::text(data, size)), "http://fuzz.invalid/dir/");
    auto& loop = fnd::RunLoop::main();
    loop.runUntilIdle();
    loop.advance(kit::WebView::kPictureWait + 1);
    view->stringByEvaluatingJavaScript("document.body.offsetHeight");
    view->stringByEvaluatingJavaScript("document.title");
    for (double y : {5.0, 40.0, 200.0})
        view->tapAt({20, y});
    loop.runUntilIdle();
    render::renderView(*view, 1);
    return 0;
}

// Web pages: laid out at a phone's width, asked their height and title,
// tapped, painted, and where a long one would be cut for its first screen;
// and the input read as a style sheet, as the engine would be given it.
// Nothing leaves the process: pictures and linked pages answer as missing.

#include "fuzz/FuzzSupport.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/kit/internal/HtmlPage.h"
#include "platform/kit/internal/StyleSheets.h"
#include "platform/render/Renderer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare(fuzz::Clock::Manual);
    // Only just past a tag, inside the page.
    const std::string_view html = fuzz::text(data, size);
    const std::size_t cut = kit::detail::firstScreenCut(html, 16);
    if (cut != std::string_view::npos && (cut == 0 || cut > html.size() || html[cut - 1] != '>'))
        __builtin_trap();
    // Read as a style sheet, the input is given to the engine as rules that
    // read back as themselves: no "/*", valid UTF-8, braces balanced.
    const std::string plain = kit::detail::plainStyleSheet(html);
    int depth = 0;
    char32_t cp = 0;
    for (std::size_t i = 0, length = 0; i < plain.size() && depth >= 0; i += length) {
        length = fnd::utf8SequenceAt(plain, i, cp);
        if (length == 0 || cp == 0)
            __builtin_trap();
        depth += plain[i] == '{' ? 1 : plain[i] == '}' ? -1 : 0;
    }
    if (depth != 0 || plain.find("/*") != std::string::npos || kit::detail::plainStyleSheet(plain) != plain)
        __builtin_trap();
    kit::setImageFetcher([](const std::string&, kit::ImageFetchDone done) {
        done(std::nullopt, fnd::Error{"NSURLErrorDomain", -1, "offline"});
        return std::shared_ptr<kit::ImageFetchToken>();
    });
    kit::WebView::setPageLoaderForTesting(
        [](const kit::URLRequest&, const kit::WebView::PageAnswer& answer) { answer(std::nullopt); });
    auto view = kit::WebView::make({0, 0, 320, 480});
    view->loadHTMLString(std::string(html), "http://fuzz.invalid/dir/");
    auto& loop = fnd::RunLoop::main();
    loop.runUntilSettled();
    loop.advance(kit::WebView::kPictureWait + 1);
    view->stringByEvaluatingJavaScript("document.body.offsetHeight");
    view->stringByEvaluatingJavaScript("document.title");
    for (double y : {5.0, 40.0, 200.0})
        view->tapAt({20, y});
    loop.runUntilSettled();
    render::renderView(*view, 1);
    return 0;
}

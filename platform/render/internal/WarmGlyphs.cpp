#include "platform/render/internal/WarmGlyphs.h"

#include "platform/render/internal/LaterWork.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace render::detail {

namespace {

// The most used characters of written Chinese, most used first, then the
// punctuation and Latin letters and digits of the same texts.
constexpr const char* kCommonText =
    "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心"
    "多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分将外"
    "但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重被走电"
    "四第门相次东政海口使教西再平真听世气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性"
    "通目华报立马命张活难神数件安表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲界及今京务制解各任至清"
    "物台象记边共风战干接它许八特觉望直服毛林题建南度统色字请交爱让认算论百吃义科怎元社术结六功指思非流每青管夫连"
    "远资队跟带花快条院变联言权往展该领传近留红治决周保达办运武半候七必城父强步完革深区即求品士转量空甚众技轻程告"
    "江语英基派满式李息写呢识极令黄德收脸钱党倒未持取设始版双历越史商千片容研像找友孩站广改议形委早房音火际则首单"
    "据导影失拿网香似斯专石若兵弟谁校读志飞观争究包组造落视济喜离虽坐集编宝谈府拉黑且随格尽讲布杀微怕母调局根曾准"
    "团段终乐切级克精哪官示冷域块钟热衣图类购物车订单价格商城社区消息我的评论回复点赞收藏分享登录注册密码账号手机"
    "验证码确定取消提交搜索全部更多推荐关注粉丝话题帖子发布图片视频茶友会美食厨房资讯活动优惠券积分签到设置退出"
    "，。！？：；、“”‘’（）《》…—·"
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,:;!?%/-+()@#&*";

// The regular sizes the screens use most, most used first. What a font
// loads stays resident for the session (its glyphs' bitmaps, and the pages
// of the file they come from: a bold face maps megabytes of its own for a
// few hundred glyphs), so only these are loaded ahead. The first bold text
// drawn faults in the pages its own glyphs need instead, within its frame:
// a few dozen faults, where loading bold ahead would map megabytes.
constexpr std::array<double, 3> kSizes = {14, 12, 13};

// Characters a step: a step stays well under a slice.
constexpr std::size_t kCharactersAStep = 24;

struct Warming {
    std::u32string text;
    std::size_t from = 0; // the next chunk's first character
    std::size_t font = 0; // the next font of that chunk
    double scale = 2;
    QImage scratch;
};

std::string utf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Shapes and draws one chunk in one font, as a label would; true once all are done.
bool warmStep(Warming& w)
{
    if (w.from >= w.text.size())
        return true;
    const std::u32string chunk = w.text.substr(w.from, kCharactersAStep);
    const ui::Font font = ui::Font::systemFont(kSizes[w.font]);
    ui::TextLayoutOptions options;
    options.wrap = ui::TextWrap::None;
    auto layout = ::ui::detail::buildTextLayout(ui::AttributedString(utf8(chunk)), font, options, ui::Color{0, 0, 0, 1},
                                                ui::LineBreakMode::Clip);
    if (layout) {
        const ui::Size size = layout->result.size;
        const QSize pixels(static_cast<int>(size.width * w.scale) + 2, static_cast<int>(size.height * w.scale) + 2);
        if (w.scratch.width() < pixels.width() || w.scratch.height() < pixels.height())
            w.scratch = QImage(pixels.expandedTo(w.scratch.size()), QImage::Format_RGB32);
        QPainter p(&w.scratch);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.scale(w.scale, w.scale);
        layout->draw(p, QRectF(0, 0, size.width, size.height));
    }
    if (++w.font == kSizes.size()) {
        w.font = 0;
        w.from += kCharactersAStep;
    }
    return w.from >= w.text.size();
}

std::u32string decoded(const char* text)
{
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        char32_t c = *s;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        ++s;
        for (; more > 0 && (*s & 0xC0) == 0x80; --more, ++s)
            c = (c << 6) | (*s & 0x3F);
        out += c;
    }
    return out;
}

std::shared_ptr<Warming> warmingAt(double scale)
{
    auto warming = std::make_shared<Warming>();
    warming->text = decoded(kCommonText);
    warming->scale = scale;
    return warming;
}

} // namespace

void warmGlyphsLater(double scale)
{
    static bool queued = false;
    if (std::exchange(queued, true))
        return;
    static const int owner = 0;
    doLater(&owner, {}, [warming = warmingAt(scale)] { return warmStep(*warming); }, LaterFor::Ahead);
}

void warmGlyphsNowForTesting(double scale)
{
    const auto warming = warmingAt(scale);
    while (!warmStep(*warming)) {
    }
}

} // namespace render::detail

/*
 * Wraps QRegularExpression behind UTF-8 text. The constructor compiles a pattern in two forms, one
 * to search with and one for whole-text tests, and copies of a Regex share them unchanged. An
 * invalid pattern is logged once, at construction, and then matches nothing.
 */
#include "platform/foundation/Regex.h"

#include "platform/foundation/Log.h"

#include <QtCore/QRegularExpression>

namespace fnd {

struct Regex::Impl {
    QRegularExpression search;
    QRegularExpression whole;
};

namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace

Regex::Regex(std::string_view pattern)
{
    auto impl = std::make_shared<Impl>();
    const auto options = QRegularExpression::UseUnicodePropertiesOption;
    QString p = qs(pattern);
    impl->search = QRegularExpression(p, options);
    // Testing whether a search match covers the text would not do: a|ab finds just "a" in "ab",
    // while the anchored form goes on to try ab.
    impl->whole = QRegularExpression(QRegularExpression::anchoredPattern(p), options);
    if (!impl->search.isValid())
        logWarning("regex: invalid pattern: " + impl->search.errorString().toStdString());
    impl_ = std::move(impl);
}

Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;

bool Regex::isValid() const { return impl_->search.isValid(); }

bool Regex::matchesWholeText(std::string_view text) const
{
    if (!isValid())
        return false;
    return impl_->whole.match(qs(text)).hasMatch();
}

std::vector<Range> Regex::matchRanges(std::string_view text) const
{
    std::vector<Range> ranges;
    if (!isValid())
        return ranges;
    auto it = impl_->search.globalMatch(qs(text));
    while (it.hasNext()) {
        auto m = it.next();
        // Offsets count UTF-16 units, not bytes of text: \d in "é1" gives start 1, though the
        // digit is at byte 2.
        ranges.push_back(Range{static_cast<std::size_t>(m.capturedStart()), static_cast<std::size_t>(m.capturedLength())});
    }
    return ranges;
}

bool matchesWholeText(std::string_view pattern, std::string_view text) { return Regex(pattern).matchesWholeText(text); }

} // namespace fnd

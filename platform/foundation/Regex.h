#pragma once

#include "platform/foundation/Strings.h"

#include <memory>
#include <string_view>
#include <vector>

namespace fnd {

// Regular expressions with Unicode classes, as the platform's predicates use
// them: "\w" is a letter, digit or underscore of any script (Chinese
// characters included), "\d" any decimal digit (full-width digits included),
// "\s" and "\S" Unicode white space.
class Regex {
public:
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);

    bool isValid() const;
    // True when the pattern matches the whole text (nothing trimmed first).
    // An invalid pattern matches nothing.
    bool matchesWholeText(std::string_view text) const;
    // Every match in order, as UTF-16 ranges (empty matches included).
    std::vector<Range> matchRanges(std::string_view text) const;

private:
    struct Impl;
    std::shared_ptr<const Impl> impl_;
};

// One-off whole-text test ("SELF MATCHES pattern").
bool matchesWholeText(std::string_view pattern, std::string_view text);

} // namespace fnd

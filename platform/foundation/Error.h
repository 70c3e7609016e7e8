#pragma once

#include <string>

namespace fnd {

// A failure as the platform reports it: a domain, a code and a readable text.
struct Error {
    std::string domain;
    long code = 0;
    std::string message;

    bool operator==(const Error&) const = default;
};

} // namespace fnd

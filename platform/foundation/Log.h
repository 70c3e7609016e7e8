#pragma once

#include <string>
#include <string_view>

namespace fnd {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// One line to the log (stderr by default). Below the threshold (Info unless
// PLUMGROVE_LOG=debug) nothing is written. Never pass secrets: addresses go
// through redactURL() first.
void log(LogLevel level, std::string_view message);
inline void logDebug(std::string_view m) { log(LogLevel::Debug, m); }
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { log(LogLevel::Warning, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }

// " (why)" for a line saying what failed; nothing when `why` is empty.
inline std::string because(std::string_view why) { return why.empty() ? std::string() : " (" + std::string(why) + ")"; }

void setLogThreshold(LogLevel level);
LogLevel logThreshold();

// Where lines go; tests capture them. Null restores stderr.
using LogSink = void (*)(LogLevel, std::string_view);
void setLogSink(LogSink sink);

// The address with its user and password (user:pass@) and the values of
// secret keys in its path's parameters (;jsessionid=), query and fragment
// (passwords, tokens, session ids, authorizations, codes, keys, signatures
// and credentials of signed addresses) replaced by "***".
std::string redactURL(std::string_view url);
bool isSecretKey(std::string_view key);

} // namespace fnd

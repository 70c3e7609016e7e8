#pragma once

// The client's configuration: every setting it reads, with its compiled-in
// default, in one place. Values come from fnd::Settings (tests, PLUMGROVE_*
// environment variables, the settings file) over these defaults.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ZTConfig {

// ---- Keys (PLUMGROVE_ACCOUNT_URL and so on) ----
// Server addresses: the account base (paths appended directly), the content
// script (a query appended after "?") and the community base.
inline constexpr std::string_view kAccountURLKey = "account_url";
inline constexpr std::string_view kContentURLKey = "content_url";
inline constexpr std::string_view kCommunityURLKey = "community_url";
// The service's web pages (shared goods and topics, sign-up) and the
// community base the pages' helpers use, each with a test twin that the
// user-defaults flag "isTest" picks; all end with "/".
inline constexpr std::string_view kWebURLKey = "web_url";
inline constexpr std::string_view kWebTestURLKey = "web_test_url";
inline constexpr std::string_view kApiURLKey = "api_url";
inline constexpr std::string_view kApiTestURLKey = "api_test_url";
// The content service's web host ("/" at the end), whose pages and pictures
// records name by path; unset, it is the content script's folder.
inline constexpr std::string_view kContentWebURLKey = "content_web_url";
// The account site and the forum the web-account panel opens ("/" at the end).
inline constexpr std::string_view kAccountWebURLKey = "account_web_url";
inline constexpr std::string_view kForumWebURLKey = "forum_web_url";
// The user-defaults flag, read as a boolean in every build.
inline constexpr std::string_view kIsTestKey = "isTest";
// Base64 of the DER SubjectPublicKeyInfo that encrypts account-service bodies.
// No built-in key: the sandbox or the deployment hands one over.
inline constexpr std::string_view kRSAPublicKeyKey = "rsa_public_key";
// The 16-hex-digit application key sent as "client_id".
inline constexpr std::string_view kApplicationKeyKey = "application_key";
// The outside host whose reachability tells whether the network is up.
inline constexpr std::string_view kReachabilityHostKey = "reachability_host";
// What the phone would report about itself.
inline constexpr std::string_view kDeviceHardwareKey = "device_hardware";
inline constexpr std::string_view kSystemNameKey = "device_system_name";
inline constexpr std::string_view kSystemVersionKey = "device_system_version";

// ---- Compiled-in defaults ----
// The sandbox on loopback (plumgrove-sandbox --port 8620).
inline constexpr std::string_view kDefaultAccountURL = "http://127.0.0.1:8620/account/";
inline constexpr std::string_view kDefaultContentURL = "http://127.0.0.1:8620/content/index.php";
inline constexpr std::string_view kDefaultCommunityURL = "http://127.0.0.1:8620/community/";
inline constexpr std::string_view kDefaultWebURL = "https://m.plumgrove.example/";
inline constexpr std::string_view kDefaultWebTestURL = "https://m-test.plumgrove.example/";
inline constexpr std::string_view kDefaultApiURL = "https://api.plumgrove.example/";
inline constexpr std::string_view kDefaultApiTestURL = "https://api-test.plumgrove.example/";
inline constexpr std::string_view kDefaultAccountWebURL = "https://account.plumgrove.example/";
inline constexpr std::string_view kDefaultForumWebURL = "https://bbs.plumgrove.example/";
inline constexpr std::string_view kDefaultRSAPublicKey = "";
inline constexpr std::string_view kDefaultApplicationKey = "7e1f9b04d58a2c63";
inline constexpr std::string_view kDefaultReachabilityHost = "www.baidu.com";
inline constexpr std::string_view kDefaultDeviceHardware = "iPhone7,2";
inline constexpr std::string_view kDefaultSystemName = "iPhone OS";
inline constexpr std::string_view kDefaultSystemVersion = "9.3.2";

// Registers the defaults above with fnd::Settings (done by every accessor).
void registerDefaults();

std::string accountBaseURL();
std::string contentScriptURL();
std::string communityBaseURL();
// web_url or api_url, or their test twins when "isTest" reads true.
std::string webURL();
std::string apiURL();

using QueryItem = std::pair<std::string_view, std::string_view>;
// A page of the web host: `path` after webURL() (one "/" between them), then
// the query with each key and value percent-encoded on its own.
std::string webAddress(std::string_view path, std::initializer_list<QueryItem> query = {});
// The delivery page of an order: "<web>deliver_info?deliver_id=" with the id
// as one query value.
std::string deliveryPageURL(std::string_view deliverId);

// content_web_url, or contentScriptURL() less its "index.php".
std::string contentWebURL();
// The content host's page or picture a record names by `path`. None unless the
// path starts with a single "/" and holds no blank or control character, so a
// server text never chooses the scheme or the host.
std::optional<std::string> contentAddress(std::string_view path);
std::string accountWebURL();
std::string forumWebURL();
std::string rsaPublicKey();
std::string applicationKey();
std::string reachabilityHost();
std::string deviceHardware();
std::string systemName();
std::string systemVersion();

} // namespace ZTConfig

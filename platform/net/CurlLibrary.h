#pragma once

// Internal to platform/net: libcurl, opened on the first exchange rather than
// with the program, since it and what it links (TLS, HTTP/2, Kerberos, LDAP...)
// cost a launch that sends nothing. Never include this outside platform/net.

#define CURL_DISABLE_TYPECHECK // calls go through the table below
#include <curl/curl.h>

namespace net::detail {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_socket_action) multi_socket_action;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// The library, opened and initialised on the first call; null when it
// cannot be opened (exchanges then fail as a refused connection does).
const CurlLibrary* curlLibrary();

// Whether an earlier call opened it (opens nothing).
bool curlLibraryOpened();

} // namespace net::detail

/*
 * Loads libcurl at run time and fills a table of function pointers that callers use in place of
 * linked symbols. The first curlLibrary() call does the work through open(), and its result stands
 * for the life of the process: after a failure later calls get null again, without another try.
 * curlLibraryOpened() reads only a flag, so asking never triggers the load.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/foundation/Log.h"

#include <dlfcn.h>

#include <atomic>
#include <string>

namespace net::detail {

namespace curl_library {

// Set as open()'s last step, so true means that every symbol was found and curl_global_init
// succeeded.
std::atomic<bool> opened{false};

template <typename Function>
bool find(void* handle, const char* name, Function& out)
{
    // Function is deduced from the table's field, so the symbol takes the type curl.h declares for
    // it.
    out = reinterpret_cast<Function>(::dlsym(handle, name));
    return out != nullptr;
}

const CurlLibrary* open()
{
    // The name the program would have been linked against.
    void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once into a variable: dlerror clears its message, and a second call would return
        // null.
        const char* why = ::dlerror();
        fnd::logWarning(std::string("libcurl could not be opened: ") + (why ? why : "unknown"));
        return nullptr;
    }
    static CurlLibrary lib{};
    const bool found = find(handle, "curl_global_init", lib.global_init) && find(handle, "curl_easy_init", lib.easy_init) &&
                       find(handle, "curl_easy_setopt", lib.easy_setopt) &&
                       find(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                       find(handle, "curl_easy_reset", lib.easy_reset) &&
                       find(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                       find(handle, "curl_easy_pause", lib.easy_pause) &&
                       find(handle, "curl_multi_init", lib.multi_init) &&
                       find(handle, "curl_multi_setopt", lib.multi_setopt) &&
                       find(handle, "curl_multi_add_handle", lib.multi_add_handle) &&
                       find(handle, "curl_multi_remove_handle", lib.multi_remove_handle) &&
                       find(handle, "curl_multi_socket_action", lib.multi_socket_action) &&
                       find(handle, "curl_multi_info_read", lib.multi_info_read) &&
                       find(handle, "curl_multi_cleanup", lib.multi_cleanup) &&
                       find(handle, "curl_slist_append", lib.slist_append) &&
                       find(handle, "curl_slist_free_all", lib.slist_free_all);
    // The order matters: when a symbol is missing, global_init may itself be null, and `||` then
    // skips the call.
    if (!found || lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        fnd::logWarning("libcurl lacks what exchanges need");
        return nullptr; // kept open: a half-made library is not unloaded under its threads
    }
    opened = true;
    return &lib;
}

} // namespace curl_library

const CurlLibrary* curlLibrary()
{
    static const CurlLibrary* lib = curl_library::open();
    return lib;
}

bool curlLibraryOpened() { return curl_library::opened; }

} // namespace net::detail

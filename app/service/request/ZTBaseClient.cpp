/*
 * Prepares parameters in two separate ways: one adds the common keys to a dictionary in place, the
 * other turns a dictionary into query text and leaves it unchanged.
 */
#include "app/service/request/ZTBaseClient.h"

#include "app/service/ZTConfig.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

void ZTBaseClient::parametersManager(fnd::Json& parameters)
{
    const std::string key = ZTConfig::applicationKey();
    // Leaves before the dictionary is touched, so even a non-object value stays as it was.
    if (key.empty()) {
        fnd::logWarning("请给iquorkey赋值");
        return;
    }
    // A null, array or scalar is replaced by an empty dictionary, and its old content is dropped.
    if (!parameters.is_object())
        parameters = fnd::Json::object();
    parameters["client_id"] = key;
    parameters["from"] = "ios";
    parameters["pack_key"] = "zt";
}

namespace {
// Nulls add an empty value; arrays and objects go as their compact JSON.
std::string valueText(const fnd::Json& value)
{
    if (auto text = fnd::scalarDescription(value))
        return *text;
    return value.is_null() ? std::string() : fnd::writeJsonCompact(value);
}
} // namespace

std::string ZTBaseClient::severExchangeForRequest(std::string_view request, const fnd::Json& parameters)
{
    std::string query = URLEscapesUsingEncoding(request);
    if (parameters.is_object()) {
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            query += '&';
            query += fnd::percentEncodeComponent(it.key());
            query += '=';
            // With key "q" and value "a&b" this appends "&q=a%26b", so the value cannot start a
            // new parameter.
            query += fnd::percentEncodeComponent(valueText(it.value()));
        }
    }
    return query;
}

std::string ZTBaseClient::URLEscapesUsingEncoding(std::string_view text) { return fnd::percentEscapeLegacy(text); }

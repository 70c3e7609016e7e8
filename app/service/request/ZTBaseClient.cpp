#include "app/service/request/ZTBaseClient.h"

#include "app/service/ZTConfig.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

void ZTBaseClient::parametersManager(fnd::Json& parameters)
{
    const std::string key = ZTConfig::applicationKey();
    if (key.empty()) {
        fnd::logWarning("请给iquorkey赋值");
        return;
    }
    if (!parameters.is_object())
        parameters = fnd::Json::object();
    parameters["client_id"] = key;
    parameters["from"] = "ios";
    parameters["pack_key"] = "zt";
}

namespace {
std::string valueText(const fnd::Json& value)
{
    switch (value.type()) {
    case fnd::Json::value_t::string:
        return value.get<std::string>();
    case fnd::Json::value_t::boolean:
        return value.get<bool>() ? "1" : "0";
    case fnd::Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case fnd::Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case fnd::Json::value_t::number_float:
        return fnd::numberDescription(value.get<double>());
    case fnd::Json::value_t::null:
        return {};
    default:
        return fnd::writeJsonCompact(value);
    }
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
            query += fnd::percentEncodeComponent(valueText(it.value()));
        }
    }
    return query;
}

std::string ZTBaseClient::URLEscapesUsingEncoding(std::string_view text) { return fnd::percentEscapeLegacy(text); }

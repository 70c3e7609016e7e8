/*
 * Holds one payment charge. Identifiers and texts are optional, so an absent one differs from an
 * empty one, while amounts, flags and times start at zero or false.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTCredentialEntity.h"
#include "app/service/entity/ZTRefundsEntity.h"

// A payment charge, handed on as JSON text to the payment client.
struct ZTPingPPChargeEntity : public ZTBaseEntity {
    PG_ENTITY(ZTPingPPChargeEntity)
    std::optional<std::string> id;
    std::optional<std::string> channel;             // "alipay" or "upacp"
    float amount_settle = 0;
    float amount = 0;
    bool livemode = false;
    std::optional<std::string> object;              // "charge"
    std::optional<std::string> app;
    // Kept as a JSON object, as metadata is, rather than through an entity type of its own.
    entity::JsonDict extra;
    std::optional<std::string> subject;
    std::optional<std::string> client_ip;
    std::optional<std::string> currency;
    std::optional<std::string> body;
    bool paid = false;
    float amount_refunded = 0;
    std::optional<std::string> order_no;
    bool refunded = false;
    entity::JsonDict metadata;
    std::int32_t created = 0;
    // Null until assigned, like refunds below, so test the pointer before following it.
    std::shared_ptr<ZTCredentialEntity> credential;
    std::shared_ptr<ZTRefundsEntity> refunds;
    std::int32_t time_expire = 0;
};

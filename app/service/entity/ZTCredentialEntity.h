#pragma once

#include "app/service/entity/ZTAlipayEntity.h"
#include "app/service/entity/ZTBaseEntity.h"

// The channel credential of a payment charge.
struct ZTCredentialEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCredentialEntity)
    std::optional<std::string> object;      // "credential"
    std::shared_ptr<ZTAlipayEntity> alipay;
    entity::JsonValue upacp;                // the UnionPay credential, kept and written back unchanged
};

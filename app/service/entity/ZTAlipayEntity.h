#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// The Alipay channel's credential.
struct ZTAlipayEntity : public ZTBaseEntity {
    PG_ENTITY(ZTAlipayEntity)
    std::optional<std::string> orderInfo; // the signed order text
};

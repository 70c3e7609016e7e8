/*
 * Builds random UUID text with Qt, upper-casing its lower-case digits.
 */
#include "platform/foundation/UUID.h"

#include <QtCore/QUuid>

namespace fnd {

std::string makeUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

} // namespace fnd

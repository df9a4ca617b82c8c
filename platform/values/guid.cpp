/*
 * Draws a random UUID and writes it braced, in capitals.
 */
#include "platform/values/guid.h"

#include <QUuid>

namespace pellora {

QString NewGuid()
{
    return QUuid::createUuid().toString().toUpper();
}

} // namespace pellora

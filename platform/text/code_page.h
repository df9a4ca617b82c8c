#pragma once

#include <QByteArray>
#include <QString>

namespace pellora {

// Settings and waiting documents are kept in GB18030, which is GBK for every GBK character and loses no other.

QByteArray ToCodePage(QStringView text);
QString FromCodePage(QByteArrayView bytes);

} // namespace pellora

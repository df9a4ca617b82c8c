/*
 * Converts text to GB18030 and back, opening a fresh stateless converter for each call, so nothing
 * carries over between calls; without that encoding on the system, both directions throw Error.
 */
#include "platform/text/code_page.h"

#include "platform/error.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pellora {
namespace {

template <typename Converter>
Converter Open()
{
    Converter converter("GB18030", QStringConverter::Flag::Stateless);
    if (!converter.isValid())
        throw Error("系统不支持GB18030编码");
    return converter;
}

} // namespace

QByteArray ToCodePage(QStringView text)
{
    return Open<QStringEncoder>().encode(text);
}

QString FromCodePage(QByteArrayView bytes)
{
    return Open<QStringDecoder>().decode(bytes);
}

} // namespace pellora

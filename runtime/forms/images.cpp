/*
 * Gives windows, trees and menus their icons from the program's compiled resources, looked up by
 * number. WindowImage goes through a number-to-name table, SharedImages through a list built once
 * on first use.
 */
#include "runtime/forms/images.h"

#include <QHash>

namespace pellora {
namespace {

QIcon Glyph(const char* name)
{
    return QIcon(QStringLiteral(":/window-glyphs/") + QLatin1StringView(name));
}

} // namespace

QIcon WindowImage(int index)
{
    static const QHash<int, const char*> names{{0, "lookup"},   {1, "date"},         {5, "list"},
                                               {8, "online"},   {9, "offline"},      {11, "lookup-other"},
                                               {15, "picture"}, {16, "edit-picture"}};
    const char* name = names.value(index);
    return name != nullptr ? Glyph(name) : QIcon();
}

const QList<QIcon>& SharedImages()
{
    static const QList<QIcon> images = [] {
        // Index 20 needs 21 entries; the numbers not set below stay empty icons.
        QList<QIcon> list(21);
        list[1] = Glyph("form");
        list[4] = Glyph("report");
        list[20] = Glyph("module");
        return list;
    }();
    return images;
}

} // namespace pellora

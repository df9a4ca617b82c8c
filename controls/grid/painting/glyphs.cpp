#include "controls/grid/painting/glyphs.h"

#include <QHash>

namespace pellora {

QIcon Glyph(const char* name)
{
    // An icon renders and caches its pixmaps per size and scale; one per name serves every grid.
    static QHash<QByteArray, QIcon> icons;
    const QByteArray key(name);
    auto found = icons.find(key);
    if (found == icons.end())
        found = icons.insert(key, QIcon(QStringLiteral(":/glyphs/") + QLatin1StringView(name)));
    return *found;
}

} // namespace pellora

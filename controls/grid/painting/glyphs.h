#pragma once

#include <QIcon>

namespace pellora {

/// One of the package's glyphs by its resource name: "checked", "unchecked", "Popup", "Left", "Right", "Yes", "No",
/// "Search". They are drawn from vectors, so they stay sharp at every screen scale.
QIcon Glyph(const char* name);

} // namespace pellora

#pragma once

#include "runtime/login/splash.h"

#include <memory>

namespace pellora {

class TfrmCache;

/// A splash window owned by `owner` (none: the application), showing the message; it goes when it is freed.
std::unique_ptr<TfrmSplash> ShowSplash(QWidget* owner, const QString& message);

/// Shows the login window modally with the cache object; true once someone has logged in.
bool LoginModal(TfrmCache& cache, QWidget* owner);

} // namespace pellora

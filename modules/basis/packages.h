#pragma once

#include "shell/document/document.h"

namespace pellora::basis {

/// The packages that goods are sold in, with a description and a picture of each.
DocumentSpec Packages();

} // namespace pellora::basis

#pragma once

#include "shell/document/document.h"

namespace pellora::basis {

/// The packages that goods are sold in, with a description and a picture of each.
DocumentSpec Packages();

/// The packages' window: their description, with the list's code column as narrow as the package numbers.
class TfrmTbsPackages : public TfrmSpecDocument {
    Q_OBJECT

public:
    explicit TfrmTbsPackages(QWidget* owner = nullptr);
    void Init() override;
};

} // namespace pellora::basis

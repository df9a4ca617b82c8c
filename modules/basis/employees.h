#pragma once

#include "modules/basis/organisations_parts.h"

namespace pellora::basis {

/// The chain's staff, each of one organisation: a clerk is offered the organisations of the own subtree. One who
/// leaves departs, and stays in the documents that name them.
class TfrmTbsEmployees : public TfrmStatusDocument {
    Q_OBJECT

public:
    explicit TfrmTbsEmployees(QWidget* owner = nullptr);

    void Init() override;
};

} // namespace pellora::basis

#pragma once

#include "modules/basis/organisations_parts.h"

namespace pellora::basis {

/// The chain's tree of organisations: head office, regions, shops and distribution centres, each with its kind, its
/// own warehouse and its picture. An organisation that closes is revoked, not deleted.
class TfrmTbsOrganizations : public TfrmStatusDocument {
    Q_OBJECT

public:
    explicit TfrmTbsOrganizations(QWidget* owner = nullptr);

    void Init() override;
    /// A new row left without a name that is still in the rows, never stored, goes with the cancel.
    void Cancle() override;

protected:
    /// The organisations' warehouses come again from the server, since the organisations' may have changed.
    bool FormClose() override;
};

} // namespace pellora::basis

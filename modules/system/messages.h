#pragma once

#include "shell/document/document.h"

namespace pellora {

/// The tenant's message board: each message is numbered, says which organisation wrote it, and has a subject and a
/// text. The main window shows the newest subject and opens this window on it.
class TfrmTmlMessages : public TfrmDocument {
    Q_OBJECT

public:
    using TfrmDocument::TfrmDocument;
    void Init() override;
    /// The text of a message is required as its subject is.
    void CheckError(QString& message) override;
};

} // namespace pellora

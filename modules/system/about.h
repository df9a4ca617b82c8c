#pragma once

#include "runtime/forms/basic.h"

namespace pellora {

/// Who makes the product, which product and edition it is, and how to reach its makers. Enter, Escape and
/// "确定(&Y)" close it.
class TfrmAbout : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    void spbOKClick();

protected:
    void FormKeyDown(QKeyEvent& key) override;
};

} // namespace pellora

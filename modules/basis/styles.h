#pragma once

#include "shell/document/document.h"

namespace pellora::basis {

/// The styles: the models of garment or shoe that the chain buys and sells, each in the sizes of its size group. From
/// a saved style the user defines its products, the colours and sizes it is made in.
///
/// A style's picture is kept under the style's own key, so that no two styles share one.
class TfrmTbsStyles : public TfrmDocument {
    Q_OBJECT

public:
    explicit TfrmTbsStyles(QWidget* owner = nullptr);

    void Init() override;
    /// The picture's key is the style's.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// A style stored without a picture key gets its own with the save.
    void Edit() override;
    /// The picture field of a style without a picture key stands on the style's.
    void FillText() override;

    /// "货品定义(&P)": the product window of the saved style.
    void spbProductsClick();
    QToolButton* spbProducts() const { return m_products; }

protected:
    void FormResize() override;

private:
    QToolButton* m_products = nullptr;
};

} // namespace pellora::basis

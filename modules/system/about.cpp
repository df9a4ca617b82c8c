/*
 * Shows a fixed box made entirely in the constructor: a logo, the table of facts as label and
 * value rows, the edition and one button. It reads nothing from the cache or the server. The
 * button and the handled keys all end in accept, so the result is the same whichever way the user
 * confirms.
 */
#include "modules/system/about.h"

#include "controls/grid/event_guard.h"
#include "runtime/images/pictures.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellora {
namespace {

/// What the box says of the product and its makers, by role.
constexpr std::pair<const char*, const char*> kFacts[] = {
    {"产品名称", "Pellora 服装鞋帽分销管理平台"},
    {"版本", "V3.0"},
    {"出品", "Pellora 软件"},
    {"公司", "Pellora 信息技术有限公司"},
    {"电话", "400-820-3000"},
    {"传真", "021-6288-3001"},
    {"网址", "www.pellora.cn"},
};

} // namespace

TfrmAbout::TfrmAbout(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("系统信息");
    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setObjectName("imgLogo");
    logo->setPixmap(LogoPicture());
    layout->addWidget(logo);
    auto* facts = new QFormLayout;
    for (const auto& [role, text] : kFacts) {
        auto* value = new QLabel(text, this);
        // Lets the user copy a value, such as the telephone number, out of the box.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The colon is added here, so the roles in the table stand without one.
        facts->addRow(QString(role) + "：", value);
    }
    layout->addLayout(facts);
    auto* edition = new QLabel("网络版", this);
    edition->setObjectName("lblEdition");
    QFont bold = edition->font();
    bold.setBold(true);
    edition->setFont(bold);
    layout->addWidget(edition);
    auto* ok = new QPushButton("确定(&Y)", this);
    ok->setObjectName("spbOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Guarded([&] { spbOKClick(); }); });
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void TfrmAbout::spbOKClick()
{
    accept();
}

// The base class sees the key first; one that it accepted, or one pressed with a modifier, is left
// alone.
void TfrmAbout::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    if (key.isAccepted() || key.modifiers() != Qt::NoModifier)
        return;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Escape) {
        key.accept();
        accept();
    }
}

} // namespace pellora

/*
 * Two small dialogs about the client list. The first asks for a password and clears the list when
 * the service's check accepts it. The second loads the tagged groups into L, shows them as a tree
 * with tick boxes, and on confirmation walks the tree and passes the ticked group codes to
 * SetKlientSelection.
 */
#include "clients/ui/FormDelKlient.h"
#include "clients/ClientStorage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "clients/KlientTerms.h"

namespace lmw {

TFormDelKlient::TFormDelKlient(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormDelKlient"));
  setWindowTitle(QStringLiteral("Запрос на удаление списка клиентов"));
  // The dialog deletes itself when closed, so it must be created with new and its pointer not used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("Введите пароль:"), this));
  Password = new QLineEdit(this);
  Password->setObjectName(QStringLiteral("Password"));
  Password->setEchoMode(QLineEdit::Password);
  lay->addWidget(Password);
  auto* b = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("Удаление"), this);
  CancelBtn = new QPushButton(QStringLiteral("Отказ"), this);
  // Pressing Enter in the password field triggers the deletion button.
  OKBtn->setDefault(true);
  b->addWidget(OKBtn);
  b->addWidget(CancelBtn);
  lay->addLayout(b);
  connect(OKBtn, &QPushButton::clicked, this, &TFormDelKlient::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDelKlient::OKBtnClick() {
  // Only the service's own check decides; a wrong password does nothing.
  const auto& check = servicePasswordCheck();
  // When no check is installed the request is refused, just as for a wrong password.
  if (check && check(Password->text())) DeleteClientList();
  Password->clear();
  // Closes with the accepted result in either case, so the caller cannot tell from it whether the
  // list was cleared.
  accept();
}

TFormSelKlient::TFormSelKlient(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormSelKlient"));
  setWindowTitle(QStringLiteral("Выбор клиентов"));
  auto* lay = new QVBoxLayout(this);
  VSTGroup = new QTreeWidget(this);
  VSTGroup->setObjectName(QStringLiteral("VSTGroup"));
  VSTGroup->setHeaderLabels({QStringLiteral("Клиенты")});
  lay->addWidget(VSTGroup, 1);
  auto* b = new QHBoxLayout;
  ButNotSel = new QPushButton(QStringLiteral("Выход"), this);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  ButSel = new QPushButton(QStringLiteral("Выбрать"), this);
  b->addWidget(ButNotSel);
  b->addWidget(ButRef);
  b->addWidget(ButSel);
  lay->addLayout(b);
  connect(ButNotSel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButRef, &QPushButton::clicked, this, &TFormSelKlient::ButRefClick);
  connect(ButSel, &QPushButton::clicked, this, &TFormSelKlient::ButSelClick);
  resize(420, 520);
}

void TFormSelKlient::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Loads on the first showing only; later ones keep the tree with its ticks. If loading left L
  // empty, the next showing tries again.
  if (L.empty() && clientStorage().loadKlTagList(L)) BuildTree();
}

namespace {
// Recursive: a null parent puts the nodes at the top level of the tree.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TKlTreeNode>& nodes) {
  for (const TKlTreeNode& n : nodes) {
    auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    it->setText(0, n.rec->Name);
    // Only level 3 entries carry a group code. Teams and sub-teams get -1, by which ticked()
    // leaves them out of the result.
    it->setData(0, Qt::UserRole, n.rec->Level == 3 ? n.rec->KlCode : -1);
    // Teams and sub-teams tick their whole subtree and show a partial one.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable | (n.rec->Level < 3 ? Qt::ItemIsAutoTristate : Qt::NoItemFlags));
    // Qt draws a tick box only for an item that has a check state, so it is set even though it is
    // off.
    it->setCheckState(0, Qt::Unchecked);
    addNodes(it, tree, n.children);
  }
}
// Goes down into every branch whatever the parent's state: a team with one of three groups ticked
// yields just that group's code.
void ticked(QTreeWidgetItem* it, std::vector<int32_t>& out) {
  const int32_t code = it->data(0, Qt::UserRole).toInt();
  if (code >= 0 && it->checkState(0) == Qt::Checked) out.push_back(code);
  for (int i = 0; i < it->childCount(); ++i) ticked(it->child(i), out);
}
}  // namespace

void TFormSelKlient::BuildTree() {
  VSTGroup->clear();
  // Each item copies its name and code, so the temporary nodes are not needed once the tree is
  // filled.
  addNodes(nullptr, VSTGroup, BuildKlTree(L));
}

void TFormSelKlient::ButRefClick() {
  VSTGroup->clear();
  // L is emptied before loading, so after a failed load the tree stays blank and the next showing
  // tries again. Earlier ticks are lost.
  L.clear();
  if (clientStorage().loadKlTagList(L)) BuildTree();
}

void TFormSelKlient::ButSelClick() {
  std::vector<int32_t> groups;
  for (int i = 0; i < VSTGroup->topLevelItemCount(); ++i) ticked(VSTGroup->topLevelItem(i), groups);
  // With nothing ticked an empty list is passed on, replacing nothing by itself with a default
  // here.
  SetKlientSelection(groups);
  accept();
}

}  // namespace lmw

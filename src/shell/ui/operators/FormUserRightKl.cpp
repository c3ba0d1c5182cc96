#include "shell/ui/operators/FormUserRightKl.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/SmallDialogs.h"
#include "model/clients/KlientLookup.h"
#include "shell/operators/UserRightKl.h"

namespace lmw::shell {

TFormUserRightKl::TFormUserRightKl(QWidget* parent, int32_t codeKl) : TFormFundament(parent), SelCodeKl(codeKl) {
  setWindowTitle(QStringLiteral("Права доступа"));
  CheckList = new QListWidget(this);
  CheckList->setSortingEnabled(true);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  auto* l = new QVBoxLayout(this);
  l->addWidget(CheckList, 1);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(ButSave);
  b->addWidget(ButExit);
  l->addLayout(b);
  resize(360, 420);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { done(mrCancel); });
  FormShow();
  FormCreate();
}

void TFormUserRightKl::FormShow() {
  setWindowTitle(QStringLiteral("Права доступа к [") + QString::number(SelCodeKl) + QStringLiteral("] ") +
                 NameKl(SelCodeKl, true));
  CheckList->clear();
  for (const UserRightKlItem& it : ReadUserRightKl(SelCodeKl)) {
    auto* item = new QListWidgetItem(it.text, CheckList);
    item->setData(Qt::UserRole, it.code);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(it.ticked ? Qt::Checked : Qt::Unchecked);
  }
}

void TFormUserRightKl::ButSaveClick() {
  QList<int32_t> codes;
  for (int i = 0; i < CheckList->count(); ++i)
    if (CheckList->item(i)->checkState() == Qt::Checked) codes << CheckList->item(i)->data(Qt::UserRole).toInt();
  QString error;
  if (!SaveUserRightKl(SelCodeKl, codes, error)) {
    MesError(QStringLiteral("Права доступа не сохранены: ") + error);
    return;
  }
  done(mrOk);
}

}  // namespace lmw::shell

/*
 * Shows the storage's report groups as top items with their files beneath them, and opens the
 * chosen file in the desktop's program. A click only records the choice in SelectFileName as
 * "group\file"; the button and a double click both lead to OpenReport(), which builds the full
 * path from Folder and that choice.
 */
#include "reports/registers/ui/FormExtRep.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "platform/office/Handover.h"
#include "reports/registers/ExtRep.h"

namespace lmw::reports {

// An empty folder argument falls back to ExtRepFolder().
TFormExtRep::TFormExtRep(QWidget* parent, const QString& folder)
    : TFormFundament(parent), Folder(folder.isEmpty() ? ExtRepFolder() : folder) {
  setObjectName(QStringLiteral("FormExtRep"));
  setWindowTitle(QStringLiteral("Внешнее хранилище отчетов"));
  resize(500, 600);
  auto* root = new QVBoxLayout(this);
  TVList = new QTreeWidget(this);
  TVList->setObjectName(QStringLiteral("TVList"));
  TVList->setHeaderHidden(true);
  TVList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  root->addWidget(TVList, 1);
  auto* bottom = new QHBoxLayout;
  ButOpen = new QPushButton(QStringLiteral("Открыть отчет"), this);
  ButOpen->setObjectName(QStringLiteral("ButOpen"));
  ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
  ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
  ButtonExit->setToolTip(QStringLiteral("Закончить работу с отчетом"));
  bottom->addStretch(1);
  bottom->addWidget(ButOpen);
  bottom->addWidget(ButtonExit);
  root->addLayout(bottom);
  connect(TVList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { TVListClick(i); });
  connect(TVList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { TVListDblClick(i); });
  connect(ButOpen, &QPushButton::clicked, this, [this] { ButOpenClick(); });
  connect(ButtonExit, &QPushButton::clicked, this, &QWidget::close);
  FormCreate();
  SelectFileName.clear();
  FillTree();
}

void TFormExtRep::FillTree() {
  TVList->clear();
  if (Folder.isEmpty()) return;
  for (const ExtRepGroup& g : ListExtRep(Folder)) {
    auto* top = new QTreeWidgetItem(TVList, QStringList{g.name});
    for (const QString& f : g.files) new QTreeWidgetItem(top, QStringList{f});
  }
}

void TFormExtRep::TVListClick(QTreeWidgetItem* item) {
  if (!item) return;
  // A file "Sales.xls" under the group "Month" gives "Month\Sales.xls". A click on a group empties
  // the choice, so the button then does nothing.
  SelectFileName = item->parent() ? item->parent()->text(0) + QLatin1Char('\\') + item->text(0) : QString();
}

void TFormExtRep::TVListDblClick(QTreeWidgetItem* item) {
  // Groups have no parent and keep the tree's usual double click behaviour. For a file the choice
  // is set again here, so opening does not rely on an earlier click.
  if (!item || !item->parent()) return;
  TVListClick(item);
  OpenReport();
}

void TFormExtRep::ButOpenClick() {
  if (!SelectFileName.isEmpty()) OpenReport();
}

void TFormExtRep::OpenReport() {
  // A failed hand-over ends in a message box; the exception must not leave a slot called from Qt's
  // event loop.
  try {
    office::handOver(ExtRepPath(Folder, SelectFileName));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

}  // namespace lmw::reports

/*
 * Shows the turnover sheet in sums and gathers its conditions: the report kind, an organization,
 * checked client groups and one selected group. On opening, the lists are filled and the shared
 * client code is reduced to a group code. Work() copies the conditions into Core, runs it and
 * shows both its text and its grid. From a grid row the user can open a client's settlement card.
 */
#include "reports/turnover/ui/FormRepObSum.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/ui/RepUi.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepObSum::TFormRepObSum(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepObSum"));
  setWindowTitle(QStringLiteral("Оборотно-сальдовая ведомость (суммы)"));
  PrintFN = QStringLiteral("obsum-FormRepObSum.txt");
  if (BSh) BSh->setVisible(false);
  if (LabSh) LabSh->setVisible(false);
  if (BKl) {
    BKl->setText(QStringLiteral("Группа клиентов"));
    // The first report kind is current from the start and needs no group, so the button begins
    // disabled; ComBoxVidChange() runs only on later changes.
    BKl->setEnabled(false);
    // The inherited handler is detached so that a click runs BKlClickGroup() alone, which calls
    // BKlClick() itself.
    disconnect(BKl, nullptr, this, nullptr);
    connect(BKl, &QPushButton::clicked, this, &TFormRepObSum::BKlClickGroup);
  }
  if (LabKl) LabKl->setEnabled(false);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Вид отчета"), SheetOptions));
  ComBoxVid = new QComboBox(SheetOptions);
  ComBoxVid->setObjectName(QStringLiteral("ComBoxVid"));
  ComBoxVid->addItems({QStringLiteral("учетные счета и клиенты"), QStringLiteral("только учетные счета"),
                       QStringLiteral("только выбранная группа клиентов"),
                       QStringLiteral("только итоги по группам клиентов")});
  OptionsBox->addWidget(ComBoxVid);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Организация"), SheetOptions));
  ComBoxOrg = new QComboBox(SheetOptions);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  OptionsBox->addWidget(ComBoxOrg);
  auto* grBox = new QGroupBox(QStringLiteral("Группы клиентов"), SheetOptions);
  auto* grLay = new QVBoxLayout(grBox);
  CLBoxKl = new QListWidget(grBox);
  CLBoxKl->setObjectName(QStringLiteral("CLBoxKl"));
  grLay->addWidget(CLBoxKl);
  OptionsBox->addWidget(grBox);
  connect(ComBoxVid, &QComboBox::currentIndexChanged, this, &TFormRepObSum::ComBoxVidChange);
  MenuMoveKl = new QAction(QStringLiteral("Карточка клиента"), this);
  MenuMoveKl->setObjectName(QStringLiteral("MenuMoveKl"));
  MenuMoveKl->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  // The shortcut works only while the focus is in the grid or its children, leaving Ctrl+V as
  // paste in other fields.
  MenuMoveKl->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  StGrid->addAction(MenuMoveKl);
  StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(MenuMoveKl, &QAction::triggered, this, &TFormRepObSum::MenuMoveKlClick);
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepObSum::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    TParamRec& p = ParamRec();
    // This window works with a group, not a client: no choice (-1) becomes group 101, and a code
    // above 1000 is replaced by its client's group.
    if (p.k == -1) p.k = 101;
    else if (p.k > 1000) p.k = GrupOfKl(p.k);
    ComBoxOrg->clear();
    ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
    for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
    ComBoxOrg->setCurrentIndex(0);
    CLBoxKl->clear();
    // Codes without a name are left out, so the group code is stored with the item and not derived
    // from its row.
    for (int32_t g = 101; g <= 999; ++g) {
      const QString name = NameKl(g, false);
      if (name.trimmed().isEmpty()) continue;
      auto* item = new QListWidgetItem(QString::number(g) + QLatin1Char(' ') + name, CLBoxKl);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      item->setData(Qt::UserRole, g);
    }
  }
  TFormRepStandart::showEvent(e);
}

void TFormRepObSum::ComBoxVidChange() {
  const bool group = ComBoxVid->currentIndex() == TObSum::VidGroup;
  if (BKl) BKl->setEnabled(group);
  if (LabKl) LabKl->setEnabled(group);
}

void TFormRepObSum::BKlClickGroup() {
  // The ordinary choice may return a single client, so the result is reduced to its group before
  // the label is rewritten.
  BKlClick();
  TParamRec& p = ParamRec();
  if (p.k > 1000) p.k = GrupOfKl(p.k);
  if (LabKl) LabKl->setText(NameKl(p.k, false));
}

void TFormRepObSum::MenuMoveKlClick() {
  const int r = StGrid->currentRow();
  // Row 0 is passed over, as is a row with no cell in the code column.
  if (r < 1 || !StGrid->item(r, 1)) return;
  bool ok = false;
  const int code = StGrid->item(r, 1)->text().trimmed().toInt(&ok);
  if (!ok || code <= 100) return;
  ShowMoveKlCard(this, code);
}

void TFormRepObSum::Work() {
  TObSum& c = Core;
  c.ComponentName = objectName();
  c.ComBoxVid = ComBoxVid->currentIndex();
  c.SelCode = ParamRec().k;
  c.SetGrK.clear();
  // Checked groups go over as codes each closed by a semicolon: 101 and 205 give "101;205;". With
  // nothing checked the string stays empty.
  for (int i = 0; i < CLBoxKl->count(); ++i)
    if (CLBoxKl->item(i)->checkState() == Qt::Checked)
      c.SetGrK += QString::number(CLBoxKl->item(i)->data(Qt::UserRole).toInt()) + QLatin1Char(';');
  const int org = ComBoxOrg->count() > 0 ? ComBoxOrg->currentData().toInt() : 1000;
  // The list uses 1000 for all organizations, and the core takes that unchanged. Other codes are
  // shifted to count from zero, so 103 becomes 2.
  c.SelOrg = org == 1000 ? 1000 : org - 101;
  c.OrgText = ComBoxOrg->count() > 0 ? ComBoxOrg->currentText() : QStringLiteral("(все)");
  c.Work();
  PrintFN = c.PrintFN;
  LoadPrintFile();
  StGridData = c.StGrid;
  ShowStGrid();
}

}  // namespace lmw::reports

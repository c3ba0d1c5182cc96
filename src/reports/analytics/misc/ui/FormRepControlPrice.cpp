/*
 * Narrows the standard report form to an account, a set of product groups and a set of price
 * lists, and hides inherited controls that it does not use. Work copies the choices into Core,
 * runs it under a progress window and, on success, loads the print file that Core names. The
 * account arrives through SetAccount, which sets sh, h_set and the label together.
 */
#include "reports/analytics/misc/ui/FormRepControlPrice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "reports/analytics/ui/PlanGrid.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepControlPrice::TFormRepControlPrice(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepControlPrice"));
  setWindowTitle(QStringLiteral("Контроль нулевых позиций в прайс-листах"));
  PrintFN = QStringLiteral("contrP-") + objectName() + QStringLiteral(".txt");
  // Only the account of the conditions counts here.
  for (QWidget* w : std::initializer_list<QWidget*>{MEDataB, MEDataE, SBSelDatBegin, SBSelDatEnd, BKl, LabKl}) w->hide();
  // These captions are found by their text, so a changed wording in the base form would leave them
  // visible.
  for (QLabel* l : SheetOptions->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Начальная дата") || l->text() == QStringLiteral("Конечная дата")) l->hide();
  auto* row = new QHBoxLayout;
  auto* gr = new QGroupBox(QStringLiteral("Товарные группы"), SheetOptions);
  auto* grl = new QVBoxLayout(gr);
  CLBoxGr = new QListWidget(gr);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  FillCheckListGrup(CLBoxGr, namedLists().GrupNames);
  AttachClusterMenu(CLBoxGr);
  grl->addWidget(CLBoxGr);
  row->addWidget(gr);
  auto* pr = new QGroupBox(QStringLiteral("Прайс-листы"), SheetOptions);
  auto* prl = new QVBoxLayout(pr);
  CLBoxPrice = new QListWidget(pr);
  CLBoxPrice->setObjectName(QStringLiteral("CLBoxPrice"));
  // Work hands the item texts back to Core.Lists, so the names must go into the list unaltered.
  for (const QString& name : TRepControlPrice::PriceLists()) {
    auto* it = new QListWidgetItem(name, CLBoxPrice);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  PMenuPrice = new QMenu(this);
  // A local lambda: the menu actions keep their own copies, since it goes out of scope with the
  // constructor.
  auto tickAll = [this](Qt::CheckState s) {
    for (int i = 0; i < CLBoxPrice->count(); ++i) CLBoxPrice->item(i)->setCheckState(s);
  };
  PMenuPrice->addAction(QStringLiteral("Выбрать все"), this, [tickAll] { tickAll(Qt::Checked); })
      ->setObjectName(QStringLiteral("MenuSelAllPrice"));
  PMenuPrice->addAction(QStringLiteral("Отменить все"), this, [tickAll] { tickAll(Qt::Unchecked); })
      ->setObjectName(QStringLiteral("MenuNotSelAllPrice"));
  CLBoxPrice->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(CLBoxPrice, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuPrice->popup(CLBoxPrice->viewport()->mapToGlobal(p)); });
  prl->addWidget(CLBoxPrice);
  row->addWidget(pr);
  OptionsBox->addLayout(row);
  // Drops the connections from BSh to this form that exist so far; otherwise a click would run the
  // inherited handler as well as BShClickPrice.
  disconnect(BSh, nullptr, this, nullptr);
  connect(BSh, &QPushButton::clicked, this, &TFormRepControlPrice::BShClickPrice);
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepControlPrice::SetAccount(int32_t code, const std::array<uint8_t, 13>& marked) {
  // Checked before anything is assigned, so a rejected code leaves sh, h_set and the label alone.
  if (code < -1 || code > globals().KSMax) return;
  sh = code;
  h_set = marked;
  bool any = false;
  for (uint8_t b : h_set) any = any || b;
  // A marked set wins over the single code: any nonzero byte gives "Выборка", then -1 gives "Все",
  // and otherwise the account's name is cut to 40 characters.
  LabSh->setText(any ? QStringLiteral("Выборка") : sh == -1 ? QStringLiteral("Все") : NameKl(sh, false).left(40));
}

void TFormRepControlPrice::BShClickPrice() {
  h_set.fill(0);
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int code = dir->ChooseCode(1);
  SetAccount(code, ParamRec().h_set);
}

void TFormRepControlPrice::Work() {
  TRepControlPrice& c = Core;
  c.ComponentName = objectName();
  c.Start = StartTime;
  c.sh = sh;
  c.h_set = h_set;
  c.SetGr.fill(0);
  for (int i = 0; i < CLBoxGr->count(); ++i) {
    // The group number is read from the item's data, so it does not depend on the item's place in
    // the list.
    const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
    // One bit per group: group 10 sets bit 2 of byte 1, and group 207 sets bit 7 of byte 25. The
    // range check keeps the byte index within 0 to 25.
    if (CLBoxGr->item(i)->checkState() == Qt::Checked && g >= 0 && g <= 207) c.SetGr[size_t(g / 8)] |= uint8_t(1 << (g % 8));
  }
  c.Lists.clear();
  for (int i = 0; i < CLBoxPrice->count(); ++i)
    if (CLBoxPrice->item(i)->checkState() == Qt::Checked) c.Lists << CLBoxPrice->item(i)->text();
  bool ok = false;
  {
    // The inner block destroys the progress window before the result is handled.
    PercentProgressWindow progress(this, c.progress);
    ok = c.Work();
  }
  // Emptied after a failed run too, hence before the check of ok.
  c.ListT.clear();
  if (!ok) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports

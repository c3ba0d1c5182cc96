/*
 * Provides two client settlement windows and the function that registers the whole group of
 * settlement windows. Both windows take their choices from combos whose item data hold the codes,
 * and Work() passes code and text together so that Core has both. The sheet window fills its lists
 * once in the constructor, while the buyers' window refills its manager list whenever the program
 * shows it. In both, the views are refreshed after a run that returns true.
 */
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "reports/settlements/cards/ui/FormAccountCards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/ui/NamedListFill.h"
#include "reports/settlements/debts/ui/FormBuyerDebts.h"
#include "reports/settlements/debts/ui/FormDolgKl.h"
#include "reports/settlements/cards/ui/FormMoveKl.h"
#include "reports/settlements/cards/ui/FormRepSM.h"
#include "reports/settlements/ui/SettleUi.h"
#include "reports/settlements/books/ui/FormTaxBooks.h"  // the tax books and the firm's results
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// The group box carries the caption and is owned by parent, while lay decides its place. The
// object name goes to the combo, which is also the part the caller gets back.
QComboBox* groupCombo(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& caption) {
  auto* b = new QGroupBox(caption, parent);
  auto* l = new QVBoxLayout(b);
  auto* c = new QComboBox(b);
  c->setObjectName(QLatin1String(name));
  l->addWidget(c);
  lay->addWidget(b);
  return c;
}

// "(все)", "(нет)" and the entries of a named list.
void fillNamed(QComboBox* c, const TGrupNameList& list) {
  // Clearing first lets the list be filled again without doubling its entries. The data 1000 stand
  // for all and 0 for none, and with the fixed items added first index 0 is "(все)".
  c->clear();
  c->addItem(QStringLiteral("(все)"), 1000);
  c->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrup(c, list, QString());
  c->setCurrentIndex(0);
}

}  // namespace

TFormRepVedKl::TFormRepVedKl(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepVedKl"));
  setWindowTitle(QStringLiteral("Ведомость взаиморасчетов с клиентами"));
  PrintFN = QStringLiteral("RVedKl-FormRepVedKl.txt");
  ComBoxMg = groupCombo(SheetOptions, OptionsBox, "ComBoxMg", QStringLiteral("Менеджер (продавец)"));
  ComBoxCell = groupCombo(SheetOptions, OptionsBox, "ComBoxCell", QStringLiteral("Сота (район)"));
  ComBoxOrg = groupCombo(SheetOptions, OptionsBox, "ComBoxOrg", QStringLiteral("Организация"));
  FormCreate();
  fillNamed(ComBoxMg, namedLists().ManagerNames);
  fillNamed(ComBoxCell, namedLists().CellNames);
  // The organisations are read once per window, so one added later appears when the window is
  // created anew.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(0);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepVedKl::Work() {
  TRepVedKl& c = Core;
  c.ComponentName = objectName();
  // These combos hold at least "(все)" from the constructor on, so no test for an empty list is
  // needed here.
  c.MgObj = ComBoxMg->currentData().toInt();
  c.CellObj = ComBoxCell->currentData().toInt();
  // The organisation code goes over as it is, without the shift by 101 used in the client card:
  // 103 arrives as 103, not as 2.
  c.OrgObj = ComBoxOrg->currentData().toInt();
  c.MgText = ComBoxMg->currentText();
  c.CellText = ComBoxCell->currentText();
  c.OrgText = ComBoxOrg->currentText();
  c.progress = SettleProgress(this);
  // A run that returns false leaves the views of the previous run on screen.
  if (!c.Work()) return;
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

TFormRepKlVed::TFormRepKlVed(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepKlVed"));
  setWindowTitle(QStringLiteral("Взаиморасчеты с покупателями"));
  PrintFN = QStringLiteral("klved-FormRepKlVed.txt");
  ComBoxMg = groupCombo(SheetOptions, OptionsBox, "ComBoxMg", QStringLiteral("Менеджер"));
  CBoxVNil = new QCheckBox(QStringLiteral("Показывать нулевые обороты"), SheetOptions);
  CBoxVNil->setObjectName(QStringLiteral("CBoxVNil"));
  OptionsBox->addWidget(CBoxVNil);
  CBoxCell = new QCheckBox(QStringLiteral("Группировка по сотам (районам)"), SheetOptions);
  CBoxCell->setObjectName(QStringLiteral("CBoxCell"));
  OptionsBox->addWidget(CBoxCell);
  FormCreate();
}

void TFormRepKlVed::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // Refilling picks up changes in the manager names but also returns the choice to "(все)".
  // Spontaneous events, such as restoring the window, skip it.
  if (!e->spontaneous()) fillNamed(ComBoxMg, namedLists().ManagerNames);
}

void TFormRepKlVed::Work() {
  TRepKlVed& c = Core;
  c.ComponentName = objectName();
  // The list is empty until the window is first shown. toInt() would then give 0, which means
  // "(нет)", so the code and text for all managers are put in instead.
  c.MgObj = ComBoxMg->count() > 0 ? ComBoxMg->currentData().toInt() : 1000;
  c.MgText = ComBoxMg->count() > 0 ? ComBoxMg->currentText() : QStringLiteral("(все)");
  c.CBoxVNil = CBoxVNil->isChecked();
  c.CBoxCell = CBoxCell->isChecked();
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

// Registers the windows of this group and passes the same registry on to the account, tax book and
// buyer functions, so a single call covers them all. Each factory casts the owner to a widget; a
// null or non-widget owner gives a window without a parent.
void registerSettlementWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormMoveKl"), 21,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormMoveKl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormDolgKl"), 21,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormDolgKl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepVedKl"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepVedKl(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepKlVed"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepKlVed(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepSM"), 21,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepSM(qobject_cast<QWidget*>(owner)); });
  registerAccountWindows(r);  // the account cards and the supplier reports
  registerTaxBookWindows(r);  // the tax books and the firm's results
  // The buyers' debts invoice by invoice and the turnovers with counterparties.
  registerBuyerSettlementWindows(r);
}

}  // namespace lmw::reports

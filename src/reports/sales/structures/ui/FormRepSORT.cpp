/*
 * Runs the retail report on sales and stock, which has a sales period apart from the stock period
 * of the base form. The constructor adds the fields and puts a default warehouse in place of an
 * unset account. The first show copies the stock dates into the sales dates, and an event filter
 * then guards those two fields. Work hands the dates, groups and price kind to Rep, runs it and
 * loads the printed view.
 */
#include "reports/sales/structures/ui/FormRepSORT.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepSORT::TFormRepSORT(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSORT"));
  setWindowTitle(QStringLiteral("Отчет о продажах и остатках для розничной торговли "));
  // Closing deletes the object, so it must be created with new, and no pointer to it may be used
  // after that.
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("rep_sort-FormRepSORT.txt");
  BKl->hide();
  LabKl->hide();
  auto* sales = new QGroupBox(QStringLiteral("Продажи"), SheetOptions);
  auto* sl = new QFormLayout(sales);
  MEDataBS = named(new QLineEdit(sales), "MEDataBS");
  MEDataES = named(new QLineEdit(sales), "MEDataES");
  // Without this the focus events of the two fields would not pass through eventFilter, and the
  // date check would not run.
  for (QLineEdit* e : {MEDataBS, MEDataES}) e->installEventFilter(this);
  sl->addRow(QStringLiteral("Начальная дата"), MEDataBS);
  sl->addRow(QStringLiteral("Конечная дата"), MEDataES);
  OptionsBox->addWidget(sales);
  auto* groups = new QGroupBox(QStringLiteral("Только выбранные группы товаров"), SheetOptions);
  auto* gl = new QVBoxLayout(groups);
  CLBoxGr = named(new QListWidget(groups), "CLBoxGr");
  gl->addWidget(CLBoxGr);
  OptionsBox->addWidget(groups);
  auto* prices = new QGroupBox(QStringLiteral("Цены"), SheetOptions);
  auto* pl = new QVBoxLayout(prices);
  ComBoxCen = named(new QComboBox(prices), "ComBoxCen");
  ComBoxCen->addItems({QStringLiteral("учетные"), QStringLiteral("закупочные")});
  ComBoxCen->setCurrentIndex(0);
  pl->addWidget(ComBoxCen);
  OptionsBox->addWidget(prices);
  FormCreate();
  // One shop: all accounts stand for the default warehouse.
  if (ParamRec().h == -1) SetRepAccount(ParamRec(), globals().DefShSkl, {});
  FillGroupList(CLBoxGr);
}

void TFormRepSORT::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // Show events come again, for example when a minimized window is restored; the flag keeps them
  // from overwriting sales dates the user has typed.
  if (shown_) return;
  shown_ = true;
  // The sales period starts as the stock period.
  MEDataBS->setText(MEDataB->text());
  MEDataES->setText(MEDataE->text());
}

// Leaving a sales date that is no date keeps the focus in it.
bool TFormRepSORT::eventFilter(QObject* o, QEvent* e) {
  if ((o == MEDataBS || o == MEDataES) && e->type() == QEvent::FocusOut &&
      !ReadRepDate(static_cast<QLineEdit*>(o)->text())) {
    static_cast<QLineEdit*>(o)->setFocus();
    // True ends the handling here, so the field does not get the focus-out event.
    return true;
  }
  return TFormRepStandart::eventFilter(o, e);
}

void TFormRepSORT::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  Rep.MEDataBS = MEDataBS->text();
  Rep.MEDataES = MEDataES->text();
  // Rep lives as long as the window, so groups of the previous run have to go before the new ones
  // are inserted.
  Rep.GrSet.clear();
  // Only group codes below 208 are passed on: 207 goes into the set, 208 does not.
  for (int g : CheckedGroups(CLBoxGr))
    if (g < 208) Rep.GrSet.insert(g);
  Rep.ComBoxCen = ComBoxCen->currentIndex();
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

void registerRepSORTWindows(shell::WindowRegistry& r) {
  // The arguments of the call are not used. An owner that is no widget turns into null in
  // qobject_cast, and the window is then built without a parent.
  r.add(QStringLiteral("TFormRepSORT"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepSORT(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports

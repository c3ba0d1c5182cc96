/*
 * Collects a kind of price check, a markup percent and a manager, then runs the price control and
 * loads its printed text. The constructor builds the controls, while the manager list waits for
 * the first show. An event filter on the markup field handles the decimal keys. The choices reach
 * Rep only in Work, which reads the controls afresh at each run.
 */
#include "reports/sales/selections/ui/FormRepControlCen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepControlCen::TFormRepControlCen(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepControlCen"));
  setWindowTitle(QStringLiteral("Контроль продажных цен"));
  // Closing destroys the window together with Rep, so no pointer to it may be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("cntr_cen-FormRepControlCen.txt");
  auto* box = new QGroupBox(QStringLiteral("Условия контроля"), SheetOptions);
  auto* form = new QFormLayout(box);
  ComBoxControl = named(new QComboBox(box), "ComBoxControl");
  ComBoxControl->addItem(QStringLiteral("продажа ниже закупочной цены"));
  ComBoxControl->addItem(QStringLiteral("продажа ниже учетной цены"));
  // Prices 1 to 7 take the indexes 2 to 8, which puts the markup entry at 9. Work passes the bare
  // index to Rep, so the order of these items must not change on its own.
  for (int i = 1; i <= 7; ++i) ComBoxControl->addItem(QStringLiteral("продажа ниже доп.цены %1").arg(i));
  ComBoxControl->addItem(QStringLiteral("продажа с наценкой менее ...%"));
  ComBoxControl->setCurrentIndex(0);
  ComBoxNac = named(new QComboBox(box), "ComBoxNac");
  ComBoxNac->setEditable(true);
  for (int i = 1; i <= 20; ++i) ComBoxNac->addItem(QString::number(i));
  ComBoxNac->setCurrentIndex(0);
  // The keys arrive at the line edit inside the editable combo, so the filter has to sit there and
  // not on the combo.
  ComBoxNac->lineEdit()->installEventFilter(this);
  form->addRow(ComBoxControl);
  form->addRow(QStringLiteral("% наценки"), ComBoxNac);
  OptionsBox->addWidget(box);
  auto* mg = new QGroupBox(QStringLiteral("Менеджер (продавец)"), SheetOptions);
  auto* ml = new QVBoxLayout(mg);
  ComBoxMg = named(new QComboBox(mg), "ComBoxMg");
  ml->addWidget(ComBoxMg);
  OptionsBox->addWidget(mg);
  FormCreate();
}

void TFormRepControlCen::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // A later show finds the list filled and keeps the manager chosen before.
  if (ComBoxMg->count() > 0) return;
  ComBoxMg->addItem(QStringLiteral("(все)"), 1000);
  ComBoxMg->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrup(ComBoxMg, namedLists().ManagerNames, QString());
  ComBoxMg->setCurrentIndex(0);
}

// "," or "." typed into the markup enters the decimal separator.
bool TFormRepControlCen::eventFilter(QObject* o, QEvent* e) {
  // ComBoxNac is null until the constructor has created it, hence the test before its line edit is
  // asked for.
  if (ComBoxNac && o == ComBoxNac->lineEdit() && e->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(e)->text();
    if (t == QStringLiteral(",") || t == QStringLiteral(".")) {
      ComBoxNac->lineEdit()->insert(QString(globals().DecimalSeparator));
      // True stops the event here; otherwise the typed character would be entered next to the
      // separator.
      return true;
    }
  }
  return TFormRepStandart::eventFilter(o, e);
}

void TFormRepControlCen::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  Rep.Control = ComBoxControl->currentIndex();
  Rep.ControlName = ComBoxControl->currentText();
  Rep.ComBoxNac = ComBoxNac->currentText();
  // Before the first show the list is empty; the run then takes 1000, the same code that "(все)"
  // carries.
  Rep.MgCode = ComBoxMg->count() ? GetComboKod(ComBoxMg) : 1000;
  Rep.MgName = ComBoxMg->count() ? ComBoxMg->currentText() : QStringLiteral("(все)");
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

void registerRepControlCenWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepControlCen"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepControlCen(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports

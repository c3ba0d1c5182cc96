/*
 * Builds the conditions page of the agents' pay report and runs the report from it. The
 * constructor fills both combo boxes before it calls FormCreate; Work copies the choices into Rep,
 * runs it and loads the text it printed. The registration function lets the window registry create
 * the form by its class name.
 */
#include "reports/sales/statistics/ui/FormRepMTP.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepMTP::TFormRepMTP(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepMTP"));
  setWindowTitle(QStringLiteral("Расчет зарплаты торговых представителей"));
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("repmtp-FormRepMTP.txt");
  auto* box = new QGroupBox(SheetOptions);
  auto* form = new QFormLayout(box);
  ComBoxMg = named(new QComboBox(box), "ComBoxMg");
  ComBoxBazCen = named(new QComboBox(box), "ComBoxBazCen");
  for (int i = 1; i <= 14; ++i) ComBoxBazCen->addItem(QString::number(i));
  ComBoxBazCen->setCurrentIndex(0);
  form->addRow(QStringLiteral("Менеджер"), ComBoxMg);
  form->addRow(QStringLiteral("Базовая цена"), ComBoxBazCen);
  OptionsBox->addWidget(box);
  // The managers of the named list, the first chosen.
  for (int i = 1; i <= 200; ++i) {
    const TGrupName& e = namedLists().ManagerNames[size_t(i - 1)];
    if (e.Nom() > 0) ComBoxMg->addItem(e.Name(), e.Nom());
  }
  if (ComBoxMg->count() > 0) ComBoxMg->setCurrentIndex(0);
  FormCreate();
}

void TFormRepMTP::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  // The item data holds the manager's number; with an empty list the index is -1 and the report
  // gets 0.
  Rep.SelMCode = ComBoxMg->currentIndex() < 0 ? 0 : ComBoxMg->currentData().toInt();
  Rep.MgName = ComBoxMg->currentText();
  bool ok = false;
  const int c = ComBoxBazCen->currentText().toInt(&ok);
  // The price number is read from the item text, so the first item gives 1, not its index 0; text
  // that is no number also gives 1.
  Rep.CodeCen = ok ? c : 1;
  Rep.Work();
  // The run's file name replaces the one set in the constructor, and must do so before the file is
  // loaded.
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

void registerRepMTPWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepMTP"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepMTP(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports

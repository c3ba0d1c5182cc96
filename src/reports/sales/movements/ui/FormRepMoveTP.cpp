/*
 * Compares sales by two document types picked on the conditions page of a standard report window.
 * The constructor hides the client and account controls and fills both lists; Work passes the two
 * codes and names to Rep, runs it and loads the file it names.
 */
#include "reports/sales/movements/ui/FormRepMoveTP.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepMoveTP::TFormRepMoveTP(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepMoveTP"));
  setWindowTitle(QStringLiteral("Отчет по типам продаж"));
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("movet-FormRepMoveTP.txt");
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabKl),
                     static_cast<QWidget*>(LabSh)})
    w->hide();
  auto* box = new QGroupBox(SheetOptions);
  auto* form = new QFormLayout(box);
  ComBox1 = named(new QComboBox(box), "ComBox1");
  ComBox2 = named(new QComboBox(box), "ComBox2");
  form->addRow(QStringLiteral("1-й тип документов"), ComBox1);
  form->addRow(QStringLiteral("2-й тип документов"), ComBox2);
  OptionsBox->addWidget(box);
  FormCreate();
  RunWhenConditionsLeft(*this);
  // Both lists get the same types and start on the first one, so until the user picks otherwise
  // the two types are equal.
  for (QComboBox* b : {ComBox1, ComBox2}) {
    FillDocTypes(b);
    if (b->count() > 0) b->setCurrentIndex(0);
  }
}

void TFormRepMoveTP::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  // An empty list has no current item and gives code 0, and its current text is then empty as
  // well.
  Rep.Kod1 = ComBox1->currentIndex() < 0 ? 0 : ComBox1->currentData().toInt();
  Rep.Kod2 = ComBox2->currentIndex() < 0 ? 0 : ComBox2->currentData().toInt();
  Rep.Name1 = ComBox1->currentText();
  Rep.Name2 = ComBox2->currentText();
  Rep.Work();
  // Taken after the run, so that LoadPrintFile opens the file under the name the reader set.
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

void registerRepMoveTPWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepMoveTP"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepMoveTP(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports

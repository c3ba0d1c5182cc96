/*
 * Puts the document type choice on the standard report window and hands it to the reader at each
 * run. The constructor builds the controls and arranges the run on leaving the conditions page;
 * Work then moves the choice into Rep, runs it and loads the text file that Rep names.
 */
#include "reports/sales/movements/ui/FormRepMoveT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

// Without a reader passed in, the window makes a plain TRepMoveT, so Rep is set in either case.
TFormRepMoveT::TFormRepMoveT(QWidget* parent, std::unique_ptr<TRepMoveT> rep)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<TRepMoveT>()) {
  setObjectName(QStringLiteral("FormRepMoveT"));
  setWindowTitle(QStringLiteral("Отчет о продажах и остатках"));
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("movet-FormRepMoveT.txt");
  // One account or all: no client to choose.
  BKl->hide();
  LabKl->hide();
  CBoxTypeOnly = named(new QCheckBox(QStringLiteral("Только выбранный тип документов"), SheetOptions), "CBoxTypeOnly");
  ComBoxTOnly = named(new QComboBox(SheetOptions), "ComBoxTOnly");
  ComBoxTOnly->setEnabled(false);
  OptionsBox->addWidget(CBoxTypeOnly);
  OptionsBox->addWidget(ComBoxTOnly);
  connect(CBoxTypeOnly, &QCheckBox::toggled, this, [this] { CBoxTypeOnlyClick(); });
  FormCreate();
  // Leaving the conditions page runs the report.
  RunWhenConditionsLeft(*this);
}

TFormRepMoveT::~TFormRepMoveT() = default;

void TFormRepMoveT::CBoxTypeOnlyClick() {
  const bool on = CBoxTypeOnly->isChecked();
  // The types are loaded at the first tick and kept, so unticking and ticking again keeps the
  // chosen one.
  if (on && ComBoxTOnly->count() == 0) {
    FillDocTypes(ComBoxTOnly);
    if (ComBoxTOnly->count() > 0) ComBoxTOnly->setCurrentIndex(0);
  }
  ComBoxTOnly->setEnabled(on);
}

void TFormRepMoveT::TakeDocType() {
  // An unticked box or an empty list gives type 0 and an empty name, which also clears the choice
  // of an earlier run.
  const bool chosen = CBoxTypeOnly->isChecked() && ComBoxTOnly->currentIndex() >= 0;
  Rep->KodProv = chosen ? ComBoxTOnly->currentData().toInt() : 0;
  Rep->ProvName = chosen ? ComBoxTOnly->currentText() : QString();
}

void TFormRepMoveT::Work() {
  TakeDocType();
  Rep->ComponentName = objectName();
  Rep->progress = RunProgress(this);
  Rep->Work();
  // The name is known for certain only after the run, and LoadPrintFile follows it.
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

void registerRepMoveTWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepMoveT"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepMoveT(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports

/*
 * Builds the unfulfilled-order windows on the shared report form, where the kind number picks the
 * controls, title and print file prefix. A run copies the two switches into the core, lets it
 * work, then loads the text it wrote and shows its grid. The chosen accounts go into the core at
 * the moment of choice, not at the run, so a later change of the shared account does not reach it.
 */
#include "reports/stock/ui/FormRepDif.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "model/KlientLookup.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

TFormRepDif::TFormRepDif(QWidget* parent, int kind) : TFormRepStandart(parent), Rep(std::make_unique<TRepDif>(kind)) {
  setObjectName(Rep->ComponentName);
  setWindowTitle(kind == 1 ? QStringLiteral("Отчет по невыполненным заказам (1)")
                           : QStringLiteral("Отчет по невыполненным заказам (%1)").arg(kind));
  if (kind != 3)
    for (QWidget* w : {static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabSh), static_cast<QWidget*>(BKl),
                       static_cast<QWidget*>(LabKl)})
      if (w) w->setVisible(false);
  if (kind == 1 || kind == 3) {
    CBoxDopCode = new QCheckBox(QStringLiteral("показывать дополнительные коды"), SheetOptions);
    CBoxDopCode->setObjectName(QStringLiteral("CBoxDopCode"));
    OptionsBox->addWidget(CBoxDopCode);
  }
  if (kind == 3) {
    CBoxNotSh = new QCheckBox(QStringLiteral("кроме выбранного"), SheetOptions);
    CBoxNotSh->setObjectName(QStringLiteral("CBoxNotSh"));
    OptionsBox->addWidget(CBoxNotSh);
    // After the shared account choice the window keeps its own copy.
    connect(BSh, &QPushButton::clicked, this, [this] { ChooseAccounts(ParamRec().h, ParamRec().h_set); });
  }
  // The object name must already be set, as it is part of the file name: kind 3 gives "repdif3-",
  // the name and ".txt", while kinds 1, 4 and 5 share the plain "repdif-" prefix.
  PrintFN = (kind == 2 ? QStringLiteral("repdif2-") : kind == 3 ? QStringLiteral("repdif3-") : QStringLiteral("repdif-")) +
            objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepDif::ChooseAccounts(int32_t sh, const Set100& set) {
  Rep->sh = sh;
  Rep->h_set = set;
  if (!LabSh) return;
  // A non-empty set wins over the single account, so the label reads "Выборка" even when sh is -1.
  const bool any = std::any_of(set.begin(), set.end(), [](uint8_t b) { return b != 0; });
  LabSh->setText(any ? QStringLiteral("Выборка")
                     : sh == -1 ? QStringLiteral("Все")
                                : (klientSource() ? klientSource()->NameKS(sh).left(40) : QString()));
}

void TFormRepDif::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // (3) starts from all accounts, whatever the shared account is.
  if (Rep->Kind == 3 && LabSh && Rep->sh == -1) LabSh->setText(QStringLiteral("Все"));
}

void TFormRepDif::Work() {
  // A window whose kind has no such box holds a null pointer here, which counts as unchecked.
  Rep->CBoxDopCode = CBoxDopCode && CBoxDopCode->isChecked();
  Rep->CBoxNotSh = CBoxNotSh && CBoxNotSh->isChecked();
  Rep->ComponentName = objectName();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  StGridData = Rep->StGrid;
  ShowStGrid();
}

}  // namespace lmw::reports

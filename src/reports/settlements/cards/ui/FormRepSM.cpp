/*
 * Shows the structure of a client's settlements by account, with an optional branch condition.
 * Work() passes the branch to Core as its text, not its index, then shows the file and grid that
 * Core produced.
 */
#include "reports/settlements/cards/ui/FormRepSM.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "reports/settlements/ui/SettleUi.h"

namespace lmw::reports {

TFormRepSM::TFormRepSM(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSM"));
  setWindowTitle(QStringLiteral("Структура расчетов с клиентом по учетным счетам"));
  PrintFN = QStringLiteral("repsm-FormRepSM.txt");
  GBoxF = new QGroupBox(QStringLiteral("Филиал"), SheetOptions);
  GBoxF->setObjectName(QStringLiteral("GBoxF"));
  auto* l = new QVBoxLayout(GBoxF);
  ComBoxF = new QComboBox(GBoxF);
  ComBoxF->setObjectName(QStringLiteral("ComBoxF"));
  l->addWidget(ComBoxF);
  OptionsBox->addWidget(GBoxF);
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
  ComBoxF->addItems(TRepSM::BranchItems());
  ComBoxF->setCurrentIndex(0);
  // The branch box is visible in one configuration. Elsewhere it stays hidden with its first item
  // selected, and Work() still passes that item's text.
  GBoxF->setVisible(globals().ConfigCode == QStringLiteral("Varnet"));
}

void TFormRepSM::Work() {
  Core.ComponentName = objectName();
  Core.Branch = ComBoxF->currentText();
  Core.StartTime = StartTime;
  Core.progress = SettleProgress(this);
  Core.Work();
  ShowSettleViews(*this, Core.PrintFN, Core.StGrid);
}

}  // namespace lmw::reports

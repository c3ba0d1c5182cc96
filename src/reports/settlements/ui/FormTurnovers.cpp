/*
 * Runs the turnover dynamics report from its window: the constructor builds the conditions and
 * redirects the client and account buttons, and Work() copies the widgets into Core and shows both
 * the print file and the grid. The client group and the account are chosen through the shared
 * ParamRec(). The account also goes into Core at the moment it is picked, so Work() does not copy
 * it.
 */
#include "reports/settlements/ui/FormTurnovers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/ui/BuyerUi.h"
#include "reports/settlements/ui/SettleUi.h"

namespace lmw::reports {

namespace {

QCheckBox* checkBox(TFormRepStandart& w, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, w.SheetOptions);
  c->setObjectName(QLatin1String(name));
  w.OptionsBox->addWidget(c);
  return c;
}

}  // namespace

TFormRDinOb::TFormRDinOb(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRDinOb"));
  setWindowTitle(ModeCaption(QStringLiteral("Динамика расходных  и доходных оборотов")));
  PrintFN = QStringLiteral("dinam_ob-FormRDinOb.txt");
  CBoxType = ConditionCombo(*this, "CBoxType", QStringLiteral("Интервал"));
  CBoxType->addItems(TRDinOb::TypeTexts());
  ComBoxVid = ConditionCombo(*this, "ComBoxVid", QStringLiteral("Вид отчета"));
  ComBoxVid->addItems(TRDinOb::VidTexts());
  CBoxDif = checkBox(*this, "CBoxDif", QStringLiteral("Изменение по сумме"));
  CBoxDifProc = checkBox(*this, "CBoxDifProc", QStringLiteral("Изменение в процентах"));
  CBoxGr = checkBox(*this, "CBoxGr", QStringLiteral("Только итоги по группам"));
  if (BKl) {
    BKl->setText(QStringLiteral("Группа клиентов"));
    // Drops all connections from the button to this window, including those made by the base
    // class. A handler left connected would run beside BKlClickGr, which calls BKlClick() itself.
    disconnect(BKl, nullptr, this, nullptr);
    connect(BKl, &QPushButton::clicked, this, &TFormRDinOb::BKlClickGr);
  }
  if (BSh) {
    disconnect(BSh, nullptr, this, nullptr);
    connect(BSh, &QPushButton::clicked, this, &TFormRDinOb::BShClickSet);
  }
  RunOnLeavingConditions(*this);
  FormCreate();
  // The run's end follows from the interval type.
  MEDataE->setEnabled(false);
  if (RGValRub) RGValRub->setVisible(globals().FlagUseVal);
  CBoxType->setCurrentIndex(1);
  ComBoxVid->setCurrentIndex(0);
}

void TFormRDinOb::BKlClickGr() {
  BKlClick();
  TParamRec& p = ParamRec();
  // A client code above 1000 that is not a group is replaced by the client's group, so the report
  // gets a group even when a single client was picked. Since p refers to the shared conditions,
  // the change is seen there too. Codes up to 1000 stay as chosen.
  if (p.k > 1000 && !IsGrupKl(p.k)) {
    p.k = KlientDir().GrupKl(p.k);
    LabKl->setText(KlientDir().NameKS(p.k));
  }
}

void TFormRDinOb::BShClickSet() {
  BShClick();
  const TParamRec& p = ParamRec();
  // Accepts -1, shown as all accounts, up to KSMax; with another value Core keeps its earlier
  // account and set.
  if (p.h >= -1 && p.h <= globals().KSMax) {
    Core.sh = p.h;
    Core.h_set = p.h_set;
    if (Core.sh == -1) LabSh->setText(QStringLiteral("Все"));
    // Tested last, so a marked set gives its own caption even when the account is -1.
    if (HasAccountSet(p)) LabSh->setText(QStringLiteral("Выборка"));
  }
}

void TFormRDinOb::Work() {
  TRDinOb& c = Core;
  c.ComponentName = objectName();
  c.CBoxType = CBoxType->currentIndex();
  c.ComBoxVid = ComBoxVid->currentIndex();
  c.CBoxDif = CBoxDif->isChecked();
  c.CBoxDifProc = CBoxDifProc->isChecked();
  c.CBoxGr = CBoxGr->isChecked();
  c.progress = SettleProgress(this);
  c.Work();
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

}  // namespace lmw::reports

/*
 * Builds two windows on the common report form and lets each of them run the report object it
 * holds in Rep. The constructors set the titles, the print file name and the caption of BKl, then
 * call FormCreate. Work gives Rep the window's object name and progress, runs it and shows the
 * outcome: one window loads a printed text, the other passes on a grid as well.
 */
#include "reports/sales/selections/ui/FormRepAlarm.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepAlarmKl::TFormRepAlarmKl(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepAlarmKl"));
  setWindowTitle(QStringLiteral("Отчет по очередным покупателям"));
  PrintFN = QStringLiteral("alarmkl-FormRepAlarmKl.txt");
  BKl->setText(QStringLiteral("Группа покупателей"));
  // The group stands in for a single client chosen.
  disconnect(BKl, &QPushButton::clicked, this, nullptr);
  // The disconnect has removed the handlers BKl had on this window, so a click runs ChooseGroup
  // alone, which calls BKlClick itself.
  connect(BKl, &QPushButton::clicked, this, [this] { ChooseGroup(); });
  FormCreate();
}

void TFormRepAlarmKl::ChooseGroup() {
  BKlClick();
  TParamRec& p = ParamRec();
  // A negative k is no single client and stays as it is, and so does a code that is already a
  // group.
  if (p.k >= 0 && !IsGrupKl(p.k)) {
    p.k = KlientDir().GrupKl(p.k);
    LabKl->setText(KlientDir().NameKS(p.k));
  }
}

void TFormRepAlarmKl::showEvent(QShowEvent* e) {
  // Spontaneous events come from the window system, for example on restoring a minimised window,
  // and must not reset the conditions.
  if (!e->spontaneous()) {
    TParamRec& p = ParamRec();
    SetRepAccount(p, -1, {});
    if (p.k == -1) {
      p.k = 101;
      p.k_set.clear();
    }
  }
  TFormRepStandart::showEvent(e);
  if (MEDataE) MEDataE->setFocus();
}

void TFormRepAlarmKl::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

TFormRepAlarmPst::TFormRepAlarmPst(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepAlarmPst"));
  setWindowTitle(QStringLiteral("Отчет о повышении цен поставщиком"));
  PrintFN = QStringLiteral("alarmpst-FormRepAlarmPst.txt");
  BKl->setText(QStringLiteral("Поставщик"));
  FormCreate();
}

void TFormRepAlarmPst::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  Rep.Work();
  ShowRunResults(*this, Rep.PrintFN, Rep.StGrid, nullptr);
}

void registerAlarmWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepAlarmKl"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepAlarmKl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepAlarmPst"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepAlarmPst(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports

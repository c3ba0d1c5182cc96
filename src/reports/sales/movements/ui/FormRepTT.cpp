/*
 * Runs the monthly outlet report from a standard report window and keeps its one setting, the
 * write-off client. TFormRepTT runs Rep and loads the text file it names; its button opens
 * TFormTTSetup, which works on its own copy of the client code. Saving puts that copy into the
 * globals and the workstation's settings file, while cancelling drops it.
 */
#include "reports/sales/movements/ui/FormRepTT.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/FormFind.h"
#include "platform/ini/IniFile.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepTT::TFormRepTT(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepTT"));
  setWindowTitle(QStringLiteral("Отчет торговых точек за месяц"));
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("rep_tt-FormRepTT.txt");
  // Every outlet is reported: no client or account to choose.
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabKl),
                     static_cast<QWidget*>(LabSh)})
    w->hide();
  ButSetup = new QPushButton(QStringLiteral("Настройки"), this);
  ButSetup->setObjectName(QStringLiteral("ButSetup"));
  OptionsBox->addWidget(ButSetup);
  connect(ButSetup, &QPushButton::clicked, this, [this] { ButSetupClick(); });
  FormCreate();
  // Leaving the conditions page runs the report.
  RunWhenConditionsLeft(*this);
}

void TFormRepTT::ButSetupClick() {
  // A modal dialog on the stack, gone when this method returns. Its result is not looked at, as
  // ButSaveClick has stored the choice by then.
  TFormTTSetup setup(this);
  setup.exec();
}

void TFormRepTT::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  Rep.Work();
  // Follows the run, because Rep settles the file name there.
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

TFormTTSetup::TFormTTSetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormTTSetup"));
  setWindowTitle(QStringLiteral("Настройки для отчета"));
  // Saving without a choice keeps the current write-off client.
  NewKod = globals().RepTTDel;
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("Клиент для списания товаров"), this));
  auto* row = new QHBoxLayout;
  ButKl = new QPushButton(QStringLiteral("Клиенты"), this);
  LabKl = new QLabel(KlientDir().NameKS(NewKod), this);
  LabKl->setObjectName(QStringLiteral("LabKl"));
  row->addWidget(ButKl);
  row->addWidget(LabKl, 1);
  root->addLayout(row);
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButCancel = new QPushButton(QStringLiteral("Не сохранять"), this);
  buttons->addStretch(1);
  buttons->addWidget(ButSave);
  buttons->addWidget(ButCancel);
  root->addLayout(buttons);
  connect(ButKl, &QPushButton::clicked, this, [this] { ButKlClick(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormTTSetup::ButKlClick() {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  // A negative code means that nothing was chosen and keeps the former client; 0 is taken as a
  // choice.
  const int32_t k = dir->ChooseCode(3);
  if (k < 0) return;
  // Kept in the dialog alone until ButSaveClick, so the label may show a client that is not yet in
  // force.
  NewKod = k;
  LabKl->setText(KlientDir().NameKS(NewKod));
}

void TFormTTSetup::ButSaveClick() {
  // The global serves the running program, the settings file keeps the code for later starts; both
  // are written before the dialog closes, so they agree.
  globals().RepTTDel = NewKod;
  WorkstationIni().writeInteger(QStringLiteral("Reports"), QStringLiteral("RepTTDel"), NewKod);
  accept();
}

void registerRepTTWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepTT"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepTT(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports

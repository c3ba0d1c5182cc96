#include "exchange/files/ui/FormPortalV.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "exchange/files/ui/FormExpBuh7.h"
#include "exchange/files/workplace/Virtual.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"

namespace lmw::exchange {

namespace {
QCheckBox* pvTick(QWidget* parent, QLayout* l, const char* name, const QString& caption) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  l->addWidget(b);
  return b;
}
QPushButton* pvButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}
QDateEdit* pvDateEdit(QWidget* parent, const char* name, const QDate& d) {
  auto* e = new QDateEdit(d, parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  e->setCalendarPopup(true);
  return e;
}
TDateTime pvDateOf(const QDateEdit* e) {
  const QDate d = e->date();
  return EncodeDateSafe(d.day(), d.month(), d.year() % 100);
}
}  // namespace

TFormPortalV::TFormPortalV(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormPortalV"));
  setWindowTitle(QStringLiteral("Обмен данными с виртуальным складом."));
  auto* v = new QVBoxLayout(this);
  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(new QLabel(QStringLiteral("Папка обмена"), this));
  EdMobDir = new QLineEdit(WorkstationIni().readString(QStringLiteral("System"), QStringLiteral("VirtualDir"),
                                                       QStringLiteral("c:\\virtual")),
                           this);
  EdMobDir->setObjectName(QStringLiteral("EdMobDir"));
  ButDir = pvButton(this, "ButDir", QStringLiteral("Обзор"));
  dirRow->addWidget(EdMobDir, 1);
  dirRow->addWidget(ButDir);
  v->addLayout(dirRow);
  Pages = new QTabWidget(this);
  v->addWidget(Pages);

  SheetExport = new QWidget(Pages);
  SheetExport->setObjectName(QStringLiteral("SheetExport"));
  auto* ve = new QVBoxLayout(SheetExport);
  const QDateTime now = sys::clock().now();
  auto* dates = new QFormLayout;
  DTPBegin = pvDateEdit(SheetExport, "DTPBegin", now.addSecs(-48 * 3600).date());
  DTPEnd = pvDateEdit(SheetExport, "DTPEnd", now.addSecs(-24 * 3600).date());
  dates->addRow(QStringLiteral("Начальная дата"), DTPBegin);
  dates->addRow(QStringLiteral("Конечная дата"), DTPEnd);
  ve->addLayout(dates);
  CBoxNkl = pvTick(SheetExport, ve, "CBoxNkl", QStringLiteral("расходные накладные"));
  CBoxPr = pvTick(SheetExport, ve, "CBoxPr", QStringLiteral("приходные накладные"));
  CBoxFile = pvTick(SheetExport, ve, "CBoxFile", QStringLiteral("справочники"));
  auto* sel = new QGroupBox(QStringLiteral("Дополнительная выборка"), SheetExport);
  auto* fs = new QFormLayout(sel);
  EdSelOrg = new QLineEdit(sel);
  EdSelOrg->setObjectName(QStringLiteral("EdSelOrg"));
  EdSelSek = new QLineEdit(sel);
  EdSelSek->setObjectName(QStringLiteral("EdSelSek"));
  fs->addRow(QStringLiteral("Организации"), EdSelOrg);
  fs->addRow(QStringLiteral("Секции"), EdSelSek);
  ve->addWidget(sel);
  ButExport = pvButton(SheetExport, "ButExport", QStringLiteral("Отправить в папку обмена"));
  ve->addWidget(ButExport);
  ve->addStretch();

  SheetImport = new QWidget(Pages);
  SheetImport->setObjectName(QStringLiteral("SheetImport"));
  auto* vi = new QVBoxLayout(SheetImport);
  CBoxNklImp = pvTick(SheetImport, vi, "CBoxNklImp", QStringLiteral("расходные накладные"));
  CBoxPrImp = pvTick(SheetImport, vi, "CBoxPrImp", QStringLiteral("приходные накладные"));
  CBoxFileImp = pvTick(SheetImport, vi, "CBoxFileImp", QStringLiteral("справочники"));
  ButImport = pvButton(SheetImport, "ButImport", QStringLiteral("Получить из папки обмена"));
  vi->addWidget(ButImport);
  vi->addStretch();

  // Only the page of the installation's role.
  if (globals().IsVirtual) {
    Pages->addTab(SheetImport, QStringLiteral("Получение данных"));
    SheetExport->hide();
  } else {
    Pages->addTab(SheetExport, QStringLiteral("Экспорт данных"));
    SheetImport->hide();
  }
  resize(460, sizeHint().height());
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(ButExport, &QPushButton::clicked, this, [this] { ButExportClick(); });
  connect(ButImport, &QPushButton::clicked, this, [this] { ButImportClick(); });
  FormCreate();
}

void TFormPortalV::ButDirClick() {
  const QString d = AskFolder(this, QStringLiteral("Выбор папки"), EdMobDir->text());
  if (!d.isEmpty()) EdMobDir->setText(d);
}

void TFormPortalV::saveDir() {
  WorkstationIni().writeString(QStringLiteral("System"), QStringLiteral("VirtualDir"), EdMobDir->text().trimmed());
}

void TFormPortalV::ButExportClick() {
  TVirtualRun run;
  run.VirtDir = EdMobDir->text();
  run.datb = pvDateOf(DTPBegin);
  run.date = pvDateOf(DTPEnd);
  run.Nkl = CBoxNkl->isChecked();
  run.Pr = CBoxPr->isChecked();
  run.File = CBoxFile->isChecked();
  run.SelOrg = EdSelOrg->text();
  run.SelSek = EdSelSek->text();
  try {
    run.Export();
  } catch (const std::exception& e) {
    ShowExportError(e);
  }
  saveDir();
}

void TFormPortalV::ButImportClick() {
  TVirtualRun run;
  run.VirtDir = EdMobDir->text();
  run.Nkl = CBoxNklImp->isChecked();
  run.Pr = CBoxPrImp->isChecked();
  run.File = CBoxFileImp->isChecked();
  run.LastFreeNom = LastFreeNom;
  try {
    run.Import();
  } catch (const std::exception& e) {
    ShowExportError(e);
  }
  LastFreeNom = run.LastFreeNom;
  saveDir();
}

}  // namespace lmw::exchange

/*
 * Builds the window that exports and imports orders for a period and shows information about the
 * exchange folder's run. Each button makes a fresh TOrdersRun, fills it through readRun and calls
 * one operation on it, so the settings live in the controls between runs. Export and import need
 * valid dates and report progress; the information button needs only the folder. Exceptions from a
 * run end in ShowExportError, and the window stays usable.
 */
#include "exchange/files/ui/FormIEZ.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "exchange/files/ui/FormExpBuh7.h"
#include "exchange/files/ui/FormWorkplace.h"
#include "exchange/files/workplace/Workplace.h"

namespace lmw::exchange {

namespace {
QLineEdit* dateField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  // Digits only; whether they form a real date is checked in readRun.
  e->setInputMask(QStringLiteral("99.99.99;_"));
  e->setText(QStringLiteral("01.01.00"));
  return e;
}
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}
}  // namespace

TFormIEZ::TFormIEZ(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormIEZ"));
  setWindowTitle(QStringLiteral("Экспорт/импорт заказов"));
  auto* v = new QVBoxLayout(this);
  auto* gd = new QGroupBox(QStringLiteral("Папка для данных"), this);
  auto* hd = new QHBoxLayout(gd);
  const Globals& g = globals();
  // The configured export folder is preferred. If it is empty, the EXPORT folder under the base
  // folder is offered: a base of D:/base gives D:/base/EXPORT.
  EdDir = new QLineEdit(g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport, gd);
  EdDir->setObjectName(QStringLiteral("EdDir"));
  ButDir = button(gd, "ButDir", QStringLiteral("Обзор..."));
  ButInfo = button(gd, "ButInfo", QStringLiteral("Информация"));
  hd->addWidget(EdDir, 1);
  hd->addWidget(ButDir);
  hd->addWidget(ButInfo);
  v->addWidget(gd);
  auto* gp = new QGroupBox(this);
  auto* hp = new QHBoxLayout(gp);
  MEDataB = dateField(gp, "MEDataB");
  MEDataE = dateField(gp, "MEDataE");
  hp->addWidget(new QLabel(QStringLiteral("Начальная дата"), gp));
  hp->addWidget(MEDataB);
  hp->addWidget(new QLabel(QStringLiteral("Конечная дата"), gp));
  hp->addWidget(MEDataE);
  hp->addStretch();
  v->addWidget(gp);
  auto* hb = new QHBoxLayout;
  ButExport = button(this, "ButExport", QStringLiteral("Экспорт"));
  ButImport = button(this, "ButImport", QStringLiteral("Импорт"));
  hb->addStretch();
  hb->addWidget(ButExport);
  hb->addWidget(ButImport);
  v->addLayout(hb);
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(ButInfo, &QPushButton::clicked, this, [this] { ButInfoClick(); });
  connect(ButExport, &QPushButton::clicked, this, [this] { ButExportClick(); });
  connect(ButImport, &QPushButton::clicked, this, [this] { ButImportClick(); });
  FormCreate();
}

// The folder is always set. With period false the dates are not looked at and the result is true,
// so a bad date cannot block the information button. Otherwise the first bad date is reported,
// gets the focus and gives false, and the caller must not start the run.
bool TFormIEZ::readRun(TOrdersRun& run, bool period) {
  run.Dir = EdDir->text();
  if (!period) return true;
  for (auto [edit, field] : {std::pair{MEDataB, &TOrdersRun::DtB}, std::pair{MEDataE, &TOrdersRun::DtE}}) {
    const QDate d = QDate::fromString(edit->text(), QStringLiteral("dd.MM.yy"));
    if (!d.isValid()) {
      MesError(QStringLiteral("Неверная дата: введите дату в виде ДД.ММ.ГГ."));
      edit->setFocus();
      return false;
    }
    // Only the last two digits of the year go on: 05.11.23 gives day 5, month 11, year 23.
    run.*field = EncodeDateSafe(d.day(), d.month(), d.year() % 100);
  }
  return true;
}

void TFormIEZ::ButDirClick() {
  const QString d = AskFolder(this, QStringLiteral("Выбор папки"), EdDir->text());
  if (!d.isEmpty()) EdDir->setText(d);
}

void TFormIEZ::ButExportClick() {
  TOrdersRun run;
  if (!readRun(run, true)) return;
  // Declared outside the try block so that it lives through the whole export, which reports
  // through p.fn(), and can still be hidden in the handler.
  RunProgress p(this);
  run.progress = p.fn();
  try {
    run.Export();
  } catch (const std::exception& e) {
    // The progress window goes away before the error message appears.
    p.hide();
    ShowExportError(e);
  }
}

void TFormIEZ::ButImportClick() {
  TOrdersRun run;
  // The import is bound to the period too, so it also stops on a bad date.
  if (!readRun(run, true)) return;
  RunProgress p(this);
  run.progress = p.fn();
  try {
    run.Import();
  } catch (const std::exception& e) {
    p.hide();
    ShowExportError(e);
  }
}

void TFormIEZ::ButInfoClick() {
  TOrdersRun run;
  readRun(run, false);
  QStringList lines;
  try {
    lines = run.Info();
  } catch (const std::exception& e) {
    ShowExportError(e);
    // After an error there are no lines to show. An empty result without an error opens no window
    // either.
    return;
  }
  if (!lines.isEmpty()) ShowExchangeInfo(this, infoBox, lines);
}

}  // namespace lmw::exchange

/*
 * Runs the sales history for the current client group as a report. Work() lets Core do the job,
 * writes Core's lines to the print file in code page 1251, and has the base window load that file.
 * The constructor only adapts the base window, setting the print file's name and hiding the period
 * controls.
 */
#include "exchange/handhelds/packages/ui/FormRepHistoryPPC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "base/text/CodePage.h"
#include "base/SmallProcs.h"
#include "platform/fs/IoError.h"
#include "shell/ParamRec.h"

namespace lmw::reps {

TFormRepHistoryPPC::TFormRepHistoryPPC(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepHistoryPPC"));
  setWindowTitle(ModeCaption(QStringLiteral("История продаж для КПК")));
  PrintFN = QStringLiteral("HisPPC-") + objectName() + QStringLiteral(".txt");
  // The history has its own period; only the client group counts here.
  for (QWidget* w : std::initializer_list<QWidget*>{MEDataB, MEDataE, SBSelDatBegin, SBSelDatEnd, BSh, LabSh}) w->hide();
  // These captions are matched by their exact text, so a reworded one in the base window would
  // stay visible.
  for (QLabel* l : SheetOptions->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Начальная дата") || l->text() == QStringLiteral("Конечная дата")) l->hide();
  FormCreate();
}

void TFormRepHistoryPPC::Work() {
  Core.Work(CurParamRec().k, objectName());
  Core.StartTime = StartTime;
  const QString path = PrintPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
  for (const QString& l : Core.PrintLines(CurParamRec().k)) f.write(cp::toCp1251(l) + "\r\n");
  // Closing flushes the buffered lines to disk before LoadPrintFile() reads them.
  f.close();
  LoadPrintFile();
}

}  // namespace lmw::reps

/*
 * Formats stamps, captions, prices and goods marks, picks folders and servers from the settings,
 * opens the help document and exchanges grid cells. The functions stand largely on their own, with
 * Globals as the state they share. WorkPlaceCaption is the one here that writes to it: it sets
 * WorkPlaceNum, which the form log later puts in its records, so it has to run before that number
 * is wanted. MakeSNFlags packs two marks into bits that HasSNFlag and SNFlagsMark take apart
 * again.
 */
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "platform/office/Handover.h"
#include "platform/sys/Clock.h"

namespace lmw {

QString LogStampOperator(TDateTime start) {
  const Globals& g = globals();
  const TFormatSettings fs = DefaultFormatSettings();
  const TDateTime now = fromQDateTime(sys::clock().now());
  QString s = QLatin1Char(' ') + g.FirmName + QLatin1Char(' ') +
              FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, now, fs);
  if (start > 0) {
    // TDateTime counts days, so the difference times 86400 is seconds: 3725 gives "(1:02:05)". A
    // start later than now drops the whole stamp, firm and operator included, not just this part.
    const qint64 secs = std::llround((now - start) * 86400.0);
    if (secs < 0) return {};
    s += QStringLiteral(" (%1:%2:%3)")
             .arg(secs / 3600 % 24)
             .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
             .arg(secs % 60, 2, 10, QLatin1Char('0'));
  }
  return s + QStringLiteral(" #") + QString::number(g.CurOperCode);
}

// A network user number wins. Without one, a network installation takes the number from the
// program folder's name, and any other leaves WorkPlaceNum as it was.
QString WorkPlaceCaption() {
  Globals& g = globals();
  if (g.NetUserNum > 0) {
    g.WorkPlaceNum = g.NetUserNum;
    return QStringLiteral(" /рабочее место ") + QString::number(g.NetUserNum) + QLatin1Char('/');
  }
  if (!g.FlagNetWork) return {};
  QString dir = g.DirProgram;
  dir.replace(QLatin1Char('/'), QLatin1Char('\\'));
  // With no backslash lastIndexOf gives -1, so mid(0) takes the whole string.
  const QString last = dir.mid(dir.lastIndexOf(QLatin1Char('\\')) + 1);
  qsizetype first = -1, lastDigit = -1;
  for (qsizetype i = 0; i < last.size(); ++i)
    if (last[i].isDigit()) {
      if (first < 0) first = i;
      lastDigit = i;
    }
  // Everything from the first digit to the last is taken: "kassa07" gives "07", stored as 7 but
  // shown as "07". "a1b2" gives "1b2", which is no number and falls to 1000 with an empty caption,
  // as does a name without digits.
  const QString text = first >= 0 ? last.mid(first, lastDigit - first + 1) : QString();
  bool ok = false;
  const int n = text.toInt(&ok);
  if (text.trimmed().isEmpty() || !ok) {
    g.WorkPlaceNum = 1000;
    return {};
  }
  g.WorkPlaceNum = n;
  return QStringLiteral(" /рабочее место ") + text + QLatin1Char('/');
}

QString GetPPCWorkDir() {
  const Globals& g = globals();
  const QString dir = g.DirMobSyn + QLatin1Char('/') + QString::number(g.CurOperCode);
  // mkpath also succeeds when the folder is already there; only a failure to make it falls back to
  // the folder shared by the operators.
  if (QDir().mkpath(dir)) return dir;
  return g.DirMobSyn;
}

QString GetDiscountServer() {
  const Globals& g = globals();
  return g.UseServerR ? g.DiscountServerR : g.DiscountServer;
}

void ShowHelpFile(QWidget*) {
  const QString f = globals().HelpFileName;
  // The help comes as a file beside the program; without it the user is
  // told where it was looked for instead of seeing nothing happen.
  if (f.trimmed().isEmpty()) {
    MesInfo(QStringLiteral("Справочная система не установлена: файл справки не задан."));
    return;
  }
  if (!QFileInfo::exists(f)) {
    MesInfo(QStringLiteral("Справочная система не установлена: нет файла справки \"") + QDir::toNativeSeparators(f) +
            QStringLiteral("\"."));
    return;
  }
  office::handOver(f);
}

QString CenToRubKopStr(bool words, double price) {
  const double r = std::trunc(price);
  // With the default rounding mode 5.125 leaves 12.5, which becomes 12: "5 р.12 к.".
  const int k = static_cast<int>(std::nearbyint((price - r) * 100.0));  // halves to even
  const QString rub = QString::number(r, 'f', 0);
  const QString kop = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
  if (words)
    return rub + QLatin1Char(' ') + globals().StRub + QLatin1Char(' ') + kop + QLatin1Char(' ') + globals().StKop;
  return rub + QStringLiteral(" р.") + kop + QStringLiteral(" к.");
}

// Kopecks are cut off, not rounded: 99.99 gives 99.
QString CenToRubStr(bool words, double price) {
  const double r = std::trunc(price);
  QString digits = QString::number(std::fabs(r), 'f', 0);
  const QChar sep = DefaultFormatSettings().ThousandSeparator;
  // Separators go in from the right, so an insertion never shifts the places still to come:
  // 1234567 takes one at 4, then at 1. The sign is added afterwards, else "-123456" would get one
  // right behind its minus.
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, sep);
  if (r < 0) digits.prepend(QLatin1Char('-'));
  return digits + (words ? QLatin1Char(' ') + globals().StRub : QStringLiteral(" р."));
}

int32_t MakeSNFlags(bool dk, bool dm) { return (dk ? 1 : 0) + (dm ? 2 : 0); }

// Kind is the number of a mark, not a mask: 3 gives false even with both bits set.
bool HasSNFlag(int32_t flags, int32_t kind) {
  if (kind == 1) return (flags & 1) != 0;
  if (kind == 2) return (flags & 2) != 0;
  return false;
}

QString SNFlagsMark(int32_t flags) {
  const bool dk = flags & 1, dm = flags & 2;
  if (dk && dm) return QStringLiteral("Д.К.+Д.М.");
  if (dk) return QStringLiteral("Д.К.");
  if (dm) return QStringLiteral("Д.М.");
  return {};
}

void SwapGridRows(TStGCollect& grid, int a, int b) {
  for (int c = 0; c < grid.ColCount(); ++c) {
    // Saved before the next line overwrites it. Cells takes the column first, then the row.
    const QString ta = grid.Cells(c, a).left(255);
    grid.SetCells(c, a, grid.Cells(c, b));
    grid.SetCells(c, b, ta);
  }
}

void SwapGridCols(TStGCollect& grid, int a, int b) {
  for (int r = 0; r < grid.RowCount(); ++r) {
    const QString ta = grid.Cells(a, r).left(255);
    grid.SetCells(a, r, grid.Cells(b, r));
    grid.SetCells(b, r, ta);
  }
}

// The try also covers getting the report file, so a std::exception from there ends the call
// quietly too; lines already written stay.
void WriteNoticePst(int32_t n) {
  try {
    TextReportFile& f = RepTextFile();
    f.writeLine(QStringLiteral(
        " ***** Уважаемые господа поставщики ! Сверку по долгам бухгалтерия производит в течение 1 месяца."));
    f.writeLine(QStringLiteral(" ***** За более ранние периоды оборотные ведомости не выдаются !"));
    f.writeLine(QStringLiteral(
        " ***** Брак хранится в течение 10 дней ! По истечению данного срока брак уничтожается !"));
    if (n > 0) {
      f.writeLine();
      f.writeLine(QStringLiteral(" Цена товарной позиции ") + QString::number(n));
      f.writeLine();
    }
  } catch (const std::exception&) {
  }
}

}  // namespace lmw

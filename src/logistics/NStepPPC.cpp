// Delivery times sent back by the forwarders' handhelds ("list.zz").
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "base/text/DataSetXml.h"
#include "common/FileCopy.h"
#include "logistics/NStep.h"

namespace lmw {

namespace {

// The fields of a route point as the route export writes them.
const QStringList kPointFields{"DocNom", "DayDocNom", "Dat", "NameKl", "CodeKl", "BoxCount", "Sum", "FlagM", "Prim",
                               "Time"};

// "dd.mm.yy[yy] hh:nn:ss" in the program's Russian form.
bool parseTime(const QString& text, TDateTime& out) {
  // The time is optional, and so are its seconds: a bare date gives midnight of that day.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return false;
  int year = m.captured(3).toInt();
  // A two-digit year is taken in this century: 24 becomes 2024.
  if (m.captured(3).size() == 2) year += 2000;
  const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
  const QTime t(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(), m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
  // The pattern checks only the shape; dates such as 31.02 or an hour of 25 pass it and are
  // refused here.
  if (!d.isValid() || !t.isValid()) return false;
  out = fromQDateTime(QDateTime(d, t));
  return true;
}

}  // namespace

// Gives the document number, or 0 for a line that cannot be used. The parts are taken by their
// places in kPointFields: 0 is DocNom, 7 is FlagM, 9 is Time.
int32_t TNStep::ParsePPCLine(const QString& line, int32_t& field8, TDateTime& time) {
  field8 = 0;
  time = 0;
  // The ";" after the tenth field leaves an empty eleventh part, hence the count tested below.
  const QStringList parts = line.split(QLatin1Char(';'));
  // Ten fields, each ended by its ";".
  if (parts.size() < 11) return 0;
  bool ok1 = false, ok8 = false;
  const int32_t n = parts[0].trimmed().toInt(&ok1);
  // The flag must be a number for the line to count, although ApplyPPCFile does not use its value.
  field8 = parts[7].trimmed().toInt(&ok8);
  if (!ok1 || !ok8 || !parseTime(parts[9], time)) return 0;
  return n;
}

// Gives the number of times stored; a file that cannot be opened throws.
int TNStep::ApplyPPCFile(const QString& listT) {
  QFile f(listT);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(QStringLiteral("Не удалось открыть файл %1").arg(listT).toStdString());
  const QStringList lines = cp::fromCp1251(f.readAll()).split(QRegularExpression(QStringLiteral("\\r?\\n")));
  f.close();
  int stored = 0;
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty()) continue;
    int32_t field8 = 0;
    TDateTime time = 0;
    const int32_t n = ParsePPCLine(line, field8, time);
    if (n < 1) continue;
    for (size_t i = 0; i < Rows.size(); ++i) {
      // Only a row still without a handheld time is filled, so applying the same file again does
      // not overwrite earlier times. A second line with the same number goes to the next such row,
      // if there is one.
      if (Rows[i].Rec.n() != n || Rows[i].Rec.ppc_time2() != 0) continue;
      Rows[i].Rec.setPpc_time2(time);
      // Only a store that SaveRec confirms is counted, but the search ends at this row either way.
      if (SaveRec(i, QStringLiteral("ppc_time2"))) ++stored;
      break;
    }
  }
  return stored;
}

bool TNStep::AutoInsertPPC(const QString& dir) {
  const QString tdir = globals().DirTemp;
  const QString zz = tdir + QStringLiteral("/list.zz"), t = tdir + QStringLiteral("/list.t");
  // Without a fresh copy an older "list.zz" of TDIR would be applied again.
  QFile::remove(zz);
  // The old result must go too: its existence after the conversion is the sign that the conversion
  // wrote it.
  QFile::remove(t);
  if (!CopyFileKeepDate(dir + QStringLiteral("/list.zz"), zz)) return false;
  XmlDataSetToCsv(t, zz, QStringLiteral("TabPoint"), kPointFields, false);
  if (!QFile::exists(t)) return false;
  // The count is not passed on: true means that a file was read, even if no row took a time from
  // it.
  ApplyPPCFile(t);
  return true;
}

int TNStep::InsertPPCFromFile(const QString& chosen, const QString& workDir, bool showMsg) {
  AutoRefresh = false;  // each store redraws its own row only
  QString name = QFileInfo(chosen).fileName();
  FileNameSpaceToUnderline(name);
  const QString copy = workDir + QLatin1Char('/') + name, t = workDir + QStringLiteral("/list.t");
  // When the chosen file already is the working copy, removing the copy would delete the source
  // itself, so both steps are skipped.
  if (QFileInfo(copy).absoluteFilePath() != QFileInfo(chosen).absoluteFilePath()) {
    QFile::remove(copy);
    if (!CopyFileKeepDate(chosen, copy)) return 0;
  }
  QFile::remove(t);
  XmlDataSetToCsv(t, copy, QStringLiteral("TabPoint"), kPointFields, showMsg);
  // 0 stands both for a conversion without a result and for a file that filled no row.
  return QFile::exists(t) ? ApplyPPCFile(t) : 0;
}

}  // namespace lmw

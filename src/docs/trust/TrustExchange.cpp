/*
 * Trades semicolon-separated lists of powers of attorney with handhelds. Outbound, journal rows
 * become text lines, TrustAddValid appends overdue ones from storage, and the text is turned into
 * an XML data set and moved into FDAT. Inbound, lines become new records or status marks; bad
 * lines are skipped, writes go through the journal, and it is loaded again at the end. kFields
 * names the data set's columns both ways, so its order has to match listLine and the indexes in
 * TrustLoadRepPPC.
 */
#include "docs/trust/TrustExchange.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "base/text/TextLines.h"
#include "common/FileCopy.h"
#include "docs/trust/TrustStorage.h"
#include "store/records/RecordsClient.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {

const QStringList kFields = {QStringLiteral("Dat"),    QStringLiteral("Nom"),    QStringLiteral("Sum"),
                             QStringLiteral("NameKl"), QStringLiteral("Status"), QStringLiteral("NewStatus")};

TDateTime trustExchangeToday() { return std::trunc(fromQDateTime(sys::clock().now())); }

// The state fills both Status and NewStatus, so a line that comes back untouched carries neither
// reply word and TrustLoadRepPPC passes over it. Number 12 of 5 March 2024 for 1500 gives
// 05.03.24;12;1500.00;name;выд.;выд.; with a closing separator.
QString listLine(const TTrustRec& r, const QString& state) {
  return toQDate(r.dat()).toString(QStringLiteral("dd.MM.yy")) + ';' + QString::number(r.n()) + ';' +
         QString::number(r.DocSum(), 'f', 2) + ';' + CleanStrExport(r.NamePlat()) + ';' + state + ';' + state + ';';
}

// Append creates a missing file, so an empty list still leaves a file for the conversion to read.
// The file is not opened in text mode, hence the explicit line ends.
void appendLines(const QString& file, const QStringList& lines) {
  QFile f(file);
  if (!f.open(QIODevice::Append)) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + file, file, 0);
  for (const QString& l : lines) f.write(cp::toCp1251(l) + "\r\n");
}

// "dd.MM.yy" as the handhelds write it, in the century of today.
bool readDate(const QString& s, TDateTime& out) {
  QDate d = QDate::fromString(s.trimmed(), QStringLiteral("dd.MM.yy"));
  if (!d.isValid()) return false;
  // Qt reads a two-digit year as 19yy, so 24 arrives as 1924 and becomes 2024, while 50 to 99 stay
  // in the 1900s.
  if (d.year() < 1950) d = d.addYears(100);
  out = fromQDate(d);
  return true;
}

}  // namespace

void TrustAddValid(const QString& listFile, int32_t selMg) {
  const TDateTime limit = trustExchangeToday() - 14;
  QStringList lines;
  auto take = [&](const TTrustRec& r) {
    if (r.KodDL() == selMg && r.Status() >= 0 && r.Status() <= 3) lines << listLine(r, QStringLiteral("(АС)просроч."));
  };
  trustStorage().ForOverdueBefore(limit, take);
  appendLines(listFile, lines);
}

void TrustExportInPPC(const TTrustJournal& journal, int32_t codeDL, const QString& destDir, int32_t selMg) {
  const TDateTime day = trustExchangeToday();
  const QString fdat = QDir(destDir).filePath(QStringLiteral("FDAT"));
  QDir().mkpath(fdat);
  const QString txt = globals().DirTemp + QStringLiteral("/trlist.txt");
  // appendLines only adds, so a list left from an earlier run has to go first.
  QFile::remove(txt);
  QStringList lines;
  for (const TTrustElem& e : journal.Items) {
    const TTrustRec& r = e.bl;
    if (r.KodDL() != codeDL || r.Status() != 0) continue;
    // The end date itself already counts as overdue: with datE at midnight of 10 March, the state
    // is выд. on 9 March and просроч. on 10 March.
    lines << listLine(r, r.datE() > day ? QStringLiteral("выд.") : QStringLiteral("просроч."));
  }
  appendLines(txt, lines);
  TrustAddValid(txt, selMg);
  const QString zz = globals().DirTemp + QStringLiteral("/trlist.zz");
  CsvToXmlDataSet(txt, zz, QStringLiteral("Trust"), kFields, false);
  QFile::remove(QDir(fdat).filePath(QStringLiteral("trlist.zz")));
  MoveFileKeepDate(zz, QDir(fdat).filePath(QStringLiteral("trlist.zz")));
}

int TrustLoadPPC(TTrustJournal& journal, const QString& file, const TTrustRec& proto, bool orgByDoc) {
  if (file.trimmed().isEmpty() || !QFile::exists(file)) return 0;
  QStringList lines;
  if (!ReadTextLines(file, lines)) return 0;
  int added = 0;
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char(';'));
    if (f.size() < 4) continue;
    // Each line starts from the values chosen in the window: an organisation
    // found for one line's invoice does not stand for the next.
    TTrustRec r = proto;
    TDateTime docDat = 0;
    bool okNom = false, okSum = false, okKl = false;
    if (!readDate(f[0], docDat)) continue;
    const int32_t nom = f[1].trimmed().toInt(&okNom);
    const double sum = f[2].trimmed().toDouble(&okSum);
    const int32_t kl = f[3].trimmed().toInt(&okKl);
    if (!okNom || !okSum || !okKl) continue;
    r.setDocDat(docDat);
    r.setDocNom(nom);
    r.setDocSum(sum);
    r.setKodPlat(kl);
    r.setNamePlat(NameKl(kl, false).left(30));
    if (orgByDoc) {
      int32_t org = 0;
      // The organisation code is kept in one byte, so the found code is held to 0..255; without a
      // match the organisation of proto stays.
      if (trustStorage().InvoiceOrgCode(nom, org)) r.setOrgCode(static_cast<uint8_t>(std::clamp(org, 0, 255)));
    }
    if (journal.Accept(r, -1)) ++added;
  }
  journal.Load();
  // Each pass adds new records, so a file left in place would add the same ones twice.
  QFile::remove(file);
  return added;
}

int TrustLoadRepPPC(TTrustJournal& journal, const QString& file) {
  if (file.trimmed().isEmpty() || !QFile::exists(file)) return 0;
  const QString zz = globals().DirTemp + QStringLiteral("/trlist.zz");
  const QString txt = globals().DirTemp + QStringLiteral("/trlist.txt");
  // When the report already lies at the temporary path, removing and copying would destroy the
  // source.
  if (QFileInfo(file).absoluteFilePath() != QFileInfo(zz).absoluteFilePath()) {
    QFile::remove(zz);
    if (!CopyFileKeepDate(file, zz)) return 0;
  }
  XmlDataSetToCsv(txt, zz, QStringLiteral("Trust"), kFields, false);
  QStringList lines;
  if (!ReadTextLines(txt, lines)) return 0;
  int set = 0;
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char(';'));
    if (f.size() < 6) continue;
    TDateTime dat = 0;
    bool okNom = false, okSum = false;
    if (!readDate(f[0], dat)) continue;
    const int32_t nom = f[1].trimmed().toInt(&okNom);
    f[2].trimmed().toDouble(&okSum);
    if (!okNom || !okSum) continue;
    int32_t status = -1;
    if (f[5] == QStringLiteral("возврат")) status = 1;
    if (f[5] == QStringLiteral("исп.")) status = 2;
    if (status < 0) continue;
    for (size_t i = 0; i < journal.Items.size(); ++i) {
      const TTrustRec& r = journal.Items[i].bl;
      // There is no break: every item with this number and date gets the status. SetStatus changes
      // the record in place and never resizes Items, so the index stays good.
      if (r.n() == nom && std::trunc(r.dat()) == std::trunc(dat) && journal.SetStatus(i, status)) ++set;
    }
  }
  journal.Load();
  return set;
}

}  // namespace lmw

/*
 * Gathers a half year's sales invoices for chosen client groups, writes them as
 * semicolon-separated cp1251 texts in the temp folder, and turns those into two data sets moved
 * into FDAT. Both ExportInPPC overloads use the same three temp names and end in place(), which
 * reads the texts back, so they must be closed first. The overload with groups fills StGRep and
 * ListKl, then works through pointers into StGRep. Work runs it for a single group and hands back
 * the print lines, stamped with the StartTime it took beforehand.
 */
#include "exchange/handhelds/packages/HistoryPPC.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/text/DataSetXml.h"
#include "common/FileCopy.h"
#include "common/Utilities.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/PackageWriter.h"
#include "goods/price/PriceSetExport.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace {

QString temp(const char* name) { return fs::joinPath(globals().DirTemp, QString::fromLatin1(name)); }

// Creates the folder if needed and empties an existing file on opening. A failed open or a short
// write raises, so a half-written text never reaches the conversion.
class TextOut {
 public:
  explicit TextOut(const QString& path) : f_(path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!f_.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
  }
  void line(const QString& s) {
    const QByteArray b = cp::toCp1251(s) + "\r\n";
    if (f_.write(b) != b.size()) throw fs::IoError(QStringLiteral("Ошибка записи файла"), f_.fileName(), 0);
  }
  void close() { f_.close(); }

 private:
  QFile f_;
};

const QStringList& dolgFields() {
  static const QStringList f = {"CodeKl", "DocDate", "DocNom", "DocSum", "DolgSum", "MoneySum", "CodeOrg", "Prim01",
                                "Prim02", "NameKl"};
  return f;
}

QString shortDate(TDateTime d) { return toQDate(d).toString(DefaultFormatSettings().ShortDateFormat); }

QString kol2(double x) { return FmtNumPoint(0, IsWholeNumber(x) ? 0 : 2, x); }

// Converts the three texts and puts both data sets into Dir\FDAT.
void place(const QString& dirName) {
  const QString fdat = fs::joinPath(dirName, QStringLiteral("FDAT"));
  QDir().mkpath(fdat);
  CsvToXmlDataSet(temp("history1.txt"), temp("history1.zz"), QStringLiteral("Dolg"), dolgFields(), false);
  // The set is built in the temp folder and moved afterwards, so a conversion that raises does so
  // before the package's own file is touched.
  if (!MoveFileKeepDate(temp("history1.zz"), fs::joinPath(fdat, QStringLiteral("history1.zz"))))
    throw fs::IoError(QStringLiteral("Ошибка перемещения файла"), fdat, 0);
  // Two texts go into one file here: goods rows as "Baza", then the row of hist2_a.txt as "Info".
  CsvToXmlDataSet2(temp("history2.txt"), temp("hist2_a.txt"), temp("history2.zz"), QStringLiteral("Baza"),
                   QStringLiteral("Info"), goods::PriceSetBazaFields(), goods::PriceSetInfoFields(), false);
  if (!MoveFileKeepDate(temp("history2.zz"), fs::joinPath(fdat, QStringLiteral("history2.zz"))))
    throw fs::IoError(QStringLiteral("Ошибка перемещения файла"), fdat, 0);
}

}  // namespace

// addMonths keeps the day where it can and otherwise takes the month's last: from 31 August it
// gives 28 or 29 February.
TDateTime TRepHistoryPPC::PeriodBegin() { return fromQDate(sys::clock().today().addMonths(-6)); }
TDateTime TRepHistoryPPC::PeriodEnd() { return fromQDate(sys::clock().today().addMonths(1)); }

QString TRepHistoryPPC::InvoiceLine(const TRecHistPPC& r) {
  // The values follow dolgFields() by position: after DocSum come zeros for DolgSum, MoneySum and
  // CodeOrg, two empty notes, then the name. A change in either place needs the same change in the
  // other.
  return QString::number(r.CodeKl) + ';' + shortDate(r.DocDate) + ';' + QString::number(r.DocNom) + ';' +
         FmtNumPoint(4, 2, r.DocSum) + QStringLiteral(";0;0;0;;;") + r.NameKl.trimmed() + ';';
}

QString TRepHistoryPPC::GoodsLine(const TRecHistPPC& r, const Prihod_2& t) {
  const double cen = t.cen(), czg = t.czg();
  // The discount of czg against cen in whole percent: cen 200 and czg 150 give 25, while czg above
  // cen gives a negative figure. A zero cen gives 0 and avoids the division.
  const int sale = cen == 0 ? 0 : int(std::lround((cen - czg) * 100 / cen));
  const QString kl = QString::number(r.CodeKl);
  return CleanStrExport(t.name()) + ';' + kol2(t.kol()) + ';' + FmtNumPoint(0, 2, czg) + QStringLiteral(";0;") +
         QString::number(int64_t(t.nn())) + ';' + QString::number(sale) + ';' + kl + QStringLiteral(";_;") +
         QString::number(t.s()) + QStringLiteral(";;0;0;0;0;1;") + QString::number(r.DocNom) + ';' + kl + ';';
}

void TRepHistoryPPC::ExportInPPC(const std::array<int32_t, 25>& groups, const QString& dirName) {
  QDir().mkpath(fs::joinPath(dirName, QStringLiteral("FDAT")));
  StGRep.clear();
  ListKl.clear();
  HandheldStorage& st = handheldStorage();
  std::optional<FlatStoreLocker> lock;
  // The read lock is taken only where the storage asks for it, and spans the reading of invoices
  // and of their goods lines.
  if (st.HoldsReadLock()) lock.emplace(FlatLockRead);
  std::map<int32_t, bool> passes;
  std::map<int32_t, bool> met;
  st.HistoryInvoices(PeriodBegin(), PeriodEnd(),
                     [&](int32_t kod) {
                       // The group test runs once per client; later invoices of the same client
                       // take the remembered answer.
                       auto it = passes.find(kod);
                       if (it == passes.end()) it = passes.emplace(kod, BuyerInGroups(kod, groups)).first;
                       return it->second;
                     },
                     [&](const TRecHistPPC& r) {
                       StGRep.push_back(r);
                       // emplace reports true only for a code not met before, so ListKl holds no
                       // repeats.
                       if (met.emplace(r.CodeKl, true).second) ListKl.push_back(r.CodeKl);
                     });
  // Newest date first, and within one date the lower number first. The five-invoice cut below
  // relies on this order.
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const TRecHistPPC& a, const TRecHistPPC& b) {
    if (a.DocDate != b.DocDate) return a.DocDate > b.DocDate;
    return a.DocNom < b.DocNom;
  });
  // These pointers stay valid only while StGRep is neither resized nor sorted again.
  std::map<int32_t, std::vector<const TRecHistPPC*>> byClient;
  for (const TRecHistPPC& r : StGRep) byClient[r.CodeKl].push_back(&r);
  const bool all = globals().ConfigCode == QLatin1String("Delgor");
  TextOut h1(temp("history1.txt")), h2(temp("history2.txt")), ha(temp("hist2_a.txt"));
  std::vector<const TRecHistPPC*> withLines;  // in the order their lines are written
  for (int32_t kl : ListKl) {
    const auto& rows = byClient[kl];
    for (size_t i = 0; i < rows.size() && i < 5; ++i) {
      // A client with seven invoices gets five invoice lines; goods lines follow for the newest
      // alone, or for all five under this configuration.
      if (i == 0 || all) withLines.push_back(rows[i]);
      h1.line(InvoiceLine(*rows[i]));
    }
  }
  st.HistoryLines(withLines, [&](const TRecHistPPC& r, const Prihod_2& t) { h2.line(GoodsLine(r, t)); });
  ha.line(QStringLiteral(";;;;;;;;;;;;;;;"));
  h1.close();
  h2.close();
  ha.close();
  // Released before place(), so converting and moving the files does not hold up the store.
  lock.reset();
  place(dirName);
}

void TRepHistoryPPC::ExportInPPC(const QString& dirName) {
  QDir().mkpath(fs::joinPath(dirName, QStringLiteral("FDAT")));
  TextOut h1(temp("history1.txt")), h2(temp("history2.txt")), ha(temp("hist2_a.txt"));
  // Client code 1001 stands in both placeholder rows, so the goods row belongs to the invoice row.
  h1.line(QStringLiteral("1001;") + shortDate(fromQDate(sys::clock().today())) + QStringLiteral(";0;0;0;0;0;;;;"));
  h2.line(QStringLiteral("-;0;0;0;0;0;1001;_;0;;0;0;0;0;"));
  ha.line(QStringLiteral(";;;;;;;;;;;;;;;"));
  h1.close();
  h2.close();
  ha.close();
  place(dirName);
}

QStringList TRepHistoryPPC::Work(int32_t code, const QString&) {
  StartTime = fromQDateTime(sys::clock().now());
  // The other 24 slots stay zero, and BuyerInGroups skips zeros.
  std::array<int32_t, 25> g{};
  g[0] = code;
  ExportInPPC(g, GetPPCWorkDir());
  return PrintLines(code);
}

QStringList TRepHistoryPPC::PrintLines(int32_t code) const {
  return {LogStampOperator(StartTime), QString(),
          QStringLiteral(" История продаж для КПК ") + NameKl(code, false) + QLatin1Char('/') + QString::number(code) +
              QLatin1Char('/'),
          QString(), QStringLiteral(" Папка - ") + GetPPCWorkDir(), QString()};
}

}  // namespace lmw::reps

// The register's handheld files: the debt list and the route files.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <vector>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "common/Utilities.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "model/clients/KlientLookup.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListNk.h"
#include "reports/registers/RegisterFiles.h"
#include "reports/registers/ListNkRows.h"
#include "reports/registers/RegisterStorage.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

using regfiles::QueryCloser;

namespace {

// Column names for the debt list, matched to the values by position alone. dolgLine, the row in
// openingDebts and the one-row ExportInPPC each put out ten values in this order, so a column
// added, dropped or moved here must change in all three as well.
const QStringList kDolgFields{"CodeKl", "DocDate", "DocNom", "DocSum", "DolgSum", "MoneySum", "CodeOrg", "Prim01",
                              "Prim02", "NameKl"};
// Matched by position to the ten values of ListLines. FlagM receives the car code and Time an
// empty text.
const QStringList kPointFields{"DocNom", "DayDocNom", "Dat", "NameKl", "CodeKl", "BoxCount", "Sum", "FlagM", "Prim",
                               "Time"};
// Matched by position to the six values of ChequeLines. The plain and the Ok cheque files share
// these names and differ only in what stands under MoneySum.
const QStringList kChFields{"DocNom", "ChNom", "Sum", "MoneySum", "CodeKl", "CodeOrg"};

// Adding 0.0 turns a negative zero into a positive one before it is made into text.
QString f42(double x) { return QString::number(x + 0.0, 'f', 2); }  // "%4.2f": never shorter than 4 here
// Puts a semicolon after each value, the last one too, so three values give three semicolons.
// dolgLine builds its lines by hand and has to end them in the same way.
QString fields(const QStringList& f) {
  QString s;
  for (const QString& x : f) s += x + QLatin1Char(';');
  return s;
}

// The period start: now less six months (24 under Varnet for debts).
TDateTime periodStart(bool debts) {
  // The && binds tighter than the ?:, so 24 needs both the debt mode and the tested configuration
  // code, and the rest get 6. addMonths keeps the time of day and falls back to the month's last
  // day: 31 August less six months is 28 or 29 February.
  const int months = debts && globals().ConfigCode == QLatin1String("Varnet") ? 24 : 6;
  return fromQDateTime(sys::clock().now().addMonths(-months));
}

void writeLines(const QString& path, const QStringList& lines) { WriteTextLines(path, lines); }

// The .zz form in the temporary folder, then moved to the target; a failed
// move leaves the target as it was.
void deliver(const QString& text, const QString& zzName, const QString& row, const QStringList& names,
             const QString& target) {
  // The text file must already stand in the temporary folder under the given name, so callers run
  // writeLines first. The .zz file is finished there before the move, and the target folder does
  // not see it half written.
  const QString tmp = globals().DirTemp + QLatin1Char('/');
  const QString zz = tmp + zzName;
  CsvToXmlDataSet(tmp + text, zz, row, names, false);
  MoveFileKeepDate(zz, target);
}

// The cheques of a third note: (number, sum) of the usable items.
std::vector<std::pair<int, double>> cheques(const QString& prim3) {
  std::vector<std::pair<int, double>> out;
  // Items are parted by # and each holds number^sum. From "12^150.5#7^abc#9" only (12, 150.5)
  // comes out: the second sum is not a number and the third item has no ^. Empty items are skipped
  // by the split.
  for (const QString& e : prim3.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
    const qsizetype c = e.indexOf(QLatin1Char('^'));
    if (c < 0) continue;
    bool a = false, b = false;
    const int n = e.left(c).trimmed().toInt(&a);
    const double s = e.mid(c + 1).trimmed().toDouble(&b);
    if (a && b && n > 0 && s > 0) out.emplace_back(n, s);
  }
  return out;
}

// The short date of a row's day. The rows of an export fall on few days: each
// day's text is made once while the date format stays the same.
QString dateText(uint8_t d, uint8_t m, uint8_t g) {
  static QString format;
  static QChar separator;
  static QHash<int, QString> cache;
  const Globals& gl = globals();
  // The cached texts depend on both settings, so a change in either one empties the cache before
  // the lookup. Otherwise rows would get dates in the earlier format.
  if (gl.ShortDateFormat != format || gl.DateSeparator != separator) {
    cache.clear();
    format = gl.ShortDateFormat;
    separator = gl.DateSeparator;
  }
  // Each part has its own byte, so two different days cannot share a key. Day 5, month 3, year 15
  // gives 5 + 768 + 983040 = 983813.
  const int key = d | m << 8 | g << 16;
  auto it = cache.constFind(key);
  if (it == cache.constEnd()) it = cache.insert(key, DMYToStr(d, m, g));
  return *it;
}

// One line per debt, put together in one buffer: the list has a line for
// every unpaid invoice.
QString dolgLine(const TRecReport& r) {
  QString s;
  // 96 characters are set aside for the numbers, the date and the separators, and the three texts
  // are counted by their untrimmed length, so the appends below seldom need to grow the buffer.
  s.reserve(96 + r.Prim1.size() + r.Prim2.size() + r.pst.size());
  const QLatin1Char sep(';');
  s.append(QString::number(r.pk)).append(sep).append(dateText(r.d, r.m, r.g)).append(sep);
  s.append(QString::number(r.n)).append(sep).append(f42(r.sump)).append(sep);
  // The unpaid rest follows the full sum, then a fixed zero for MoneySum. With sump 500 and plata
  // 120 the line holds 500.00;380.00;0; at this place.
  s.append(f42(r.sump - r.plata)).append(sep).append(QLatin1String("0;"));
  // Organisation codes count from zero in the row and from one in the files, so org_code 0 is
  // written as 1. ListNkExports uses the same shift in the cheque lines and the opening debts.
  s.append(QString::number(r.org_code + 1)).append(sep).append(r.Prim1.trimmed()).append(sep);
  s.append(r.Prim2.trimmed()).append(sep).append(r.pst.trimmed()).append(sep);
  return s;
}

}  // namespace

namespace nkrows {

// Zero slots of the selection are skipped and each other code becomes a prepared condition. A
// selection of zeros alone leaves groups_ empty, and then no client passes.
GroupsPass::GroupsPass(const std::array<int32_t, 25>& grk) {
  for (int32_t c : grk)
    if (c != 0) groups_.push_back(KlCondOnce::group(c));
}

// A client passes as soon as one of the chosen groups accepts it. With no groups the loop does not
// run and the answer is false.
bool GroupsPass::operator()(int32_t kod) const {
  for (const KlCondOnce& g : groups_)
    if (g(kod)) return true;
  return false;
}

// Builds a report row from the invoice header alone. The sums and the paid amount are not set
// here: rowWithTotals reads the sums from the query, addLineSums can add them line by line, and
// payments come later.
TRecReport rowOf(const Naklad_1& h) {
  TRecReport r;
  // The day is kept twice: packed in dt, which WriteBarFile reads, and as separate d, m and g,
  // which the date columns use.
  r.dt = DMYToPackDate(h.d(), h.m(), h.g());
  r.d = h.d(), r.m = h.m(), r.g = h.g();
  r.n = h.n();
  r.pdate = h.ptime();
  r.day_n = h.dop_day_n();
  r.box_count = h.box_count();
  r.car_nom = h.car_nom();
  r.car_code = h.car_code();
  r.ik = h.h();
  r.ist = KlientDir().NameKS(h.h()).left(55);
  r.pk = h.kod();
  r.pst = NameKl(h.kod(), false).left(55);
  r.comment = h.prim();
  r.Prim1 = h.prim();
  // Type codes count from 1 and the array from 0, so code 1 reads entry 0 and code 200 reads entry
  // 199. A code outside 1 to 200 gives a single blank, which dolgLine trims to an empty field.
  r.Prim2 = h.prov() >= 1 && h.prov() <= 200 ? namedLists().ProvNames[size_t(h.prov() - 1)].Name() : QStringLiteral(" ");
  r.Prim3 = h.prim3();
  r.doc_type = h.prov();
  r.org_code = h.org_code();
  r.ICar1 = h.ICar1();
  r.CellCode = h.CellCode();
  return r;
}

// Reads the totals from the row the query stands on, so it must run while q is still on the
// invoice that h came from, as it does inside forEachInvoice. Without r31 zsum is not filled.
TRecReport rowWithTotals(const Naklad_1& h, const fb::Query& q, bool r31) {
  TRecReport r = rowOf(h);
  r.sumi = TDmDocs::FieldsToCen(q);
  r.sump = TDmDocs::FieldsToCzg(q);
  if (r31) r.zsum = TDmDocs::FieldsToCz(q);
  return r;
}

// Opens the query and hands each header to the callback before moving on, so the callback may read
// more fields of the same row from q. q must not be null. An exception from the query or from the
// callback is logged under the name in what and ends the walk, and the rows handed over before it
// stay with the caller.
void forEachInvoice(fb::Query* q, const char* what, const std::function<void(const Naklad_1&)>& each) {
  QueryCloser c{q};
  try {
    q->open();
    for (; !q->eof(); q->next()) each(TDmDocs::FieldsToZagNkl(*q));
  } catch (const std::exception& e) {
    qWarning("%s: %s", what, e.what());
  }
}

// Adds one invoice line to the running sums, so it is meant to be called once per line on a row
// whose sums began at zero. A quantity of 3 with cen 10 and czg 12 adds 30 to sumi and 36 to sump.
void addLineSums(TRecReport& r, const Prihod_2& t, bool r31) {
  r.sumi += t.kol() * t.cen();
  r.sump += t.kol() * t.czg();
  if (r31) r.zsum += t.kol() * t.cz();
}

// Appends one line for each opening debt of a client in the chosen groups. The debts are gathered
// first, so that the lowest and highest client codes are known and the payments can be read with
// one call.
void openingDebts(QStringList& lines, const std::array<int32_t, 25>& grk) {
  TDmClients& dm = DataModClients();
  const GroupsPass passes(grk);
  struct Debt {
    int32_t org, kl;
    double dolg;
  };
  std::vector<Debt> debts;
  std::vector<std::map<QString, TRecBufDolg>> byOrg;
  dm.SelectInitDolgOrgs(0, 25, byOrg);
  // The bound is inclusive, as in the call above, so byOrg needs 26 entries, 0 to 25.
  for (int org = 0; org <= 25; ++org) {
    for (const auto& [key, d] : byOrg[size_t(org)]) {
      const int32_t kl = key.trimmed().toInt();
      // Debts under one hundredth count as settled: 0.01 is kept, while a rounding rest of 0.004
      // is not.
      if (d.Dolg <= 0.009 || !passes(kl)) continue;
      debts.push_back({org, kl, d.Dolg});
    }
  }
  // Besides saving the query, this return guards the range below: on an empty vector
  // minmax_element gives end iterators, which must not be dereferenced.
  if (debts.empty()) return;
  // What every listed client paid, read at once rather than a statement a
  // client and organisation.
  const auto [lo, hi] = std::minmax_element(debts.begin(), debts.end(),
                                            [](const Debt& a, const Debt& b) { return a.kl < b.kl; });
  // The range may also take in clients that are not in debts. They do no harm, since the loop
  // below looks up its own clients only.
  const std::map<int32_t, double> paidBy = DataModReports().SelectBalansPSumInitDolg(lo->kl, hi->kl);
  const QString opened = DMYToStr(1, 1, 15);
  for (const Debt& d : debts) {
    const auto it = paidBy.find(d.kl);
    // A client with no entry in the map has paid nothing, so the full debt remains.
    const double paid = it == paidBy.end() ? 0.0 : it->second;
    // An opening debt has no invoice, so its number is made from the client code: client 1234 gets
    // 10001234. The column order is that of kDolgFields, with the full debt under DocSum and the
    // debt less payments under DolgSum.
    lines << fields({QString::number(d.kl), opened, QString::number(10000000 + d.kl), f42(d.dolg),
                     f42(d.dolg - paid), QStringLiteral("0"), QString::number(d.org + 1),
                     QStringLiteral("начальный долг"), QString(), NameKl(d.kl, false).trimmed()});
  }
}

}  // namespace nkrows

using nkrows::forEachInvoice;
using nkrows::openingDebts;
using nkrows::GroupsPass;
using nkrows::rowWithTotals;

// The key is the invoice number as text, and pay has to build it in the same way to find the row.
bool DebtRowsByNumber::add(TRecReport r) {
  return rows.add(QString::number(r.n), std::move(r)).second;
}

// A payment counts only if the invoice is among the rows and the payer is that invoice's client;
// others are ignored. Invoices must therefore be added before payments are read. Part payments add
// up: 200 and then 300 on an invoice of 500 leave nothing to list.
void DebtRowsByNumber::pay(int32_t docNom, int32_t payer, double sum) {
  auto it = rows.find(QString::number(docNom));
  if (it != rows.end() && it->second.pk == payer) it->second.plata += sum;
}

QStringList DebtRowsByNumber::lines() const {
  QStringList out;
  // The absolute value keeps overpaid invoices in the list too, with a negative debt. A rest of
  // 0.01 is listed, while 0.00 is left out.
  for (const auto& [key, r] : rows)
    if (std::fabs(r.sump - r.plata) > 0.009) out << dolgLine(r);
  return out;
}

// Builds the debt list through the register's own rows, so whatever StGRep held is replaced.
// ExportInPPC_SQL makes the same file from a local container and leaves StGRep alone.
void TListNk::ExportInPPC(const std::array<int32_t, 25>& grk, const QString& dirName, bool flagInitDolg) {
  QDir().mkpath(dirName + QStringLiteral("/FDAT"));
  // The loop below exports all that StGRep holds, so rows of an earlier report must be gone before
  // the invoices are read.
  StGRep.clear();
  RegisterStorage& st = registerStorage();
  st.readDebtInvoices(*this, grk, periodStart(true), shell::CurrentOperDopRight(31));
  QStringList lines;
  for (const TRecReport& r : StGRep)
    if (std::fabs(r.sump - r.plata) > 0.009) lines << dolgLine(r);
  if (flagInitDolg) st.addOpeningDebts(lines, grk);
  writeLines(globals().DirTemp + QStringLiteral("/dolg.txt"), lines);
  deliver(QStringLiteral("dolg.txt"), QStringLiteral("dolg.zz"), QStringLiteral("Dolg"), kDolgFields,
          dirName + QStringLiteral("/FDAT/dolg.zz"));
}

// Writes a debt list of one fixed row with zero sums, reading neither invoices nor payments. The
// file name and columns are those of the full export, so it goes to the same place.
void TListNk::ExportInPPC(const QString& dirName) {
  QDir().mkpath(dirName + QStringLiteral("/FDAT"));
  writeLines(globals().DirTemp + QStringLiteral("/dolg.txt"),
             {fields({QStringLiteral("1001"), DMYToStr(1, 1, 10), QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-"),
                      QStringLiteral("-"), QStringLiteral("-")})});
  deliver(QStringLiteral("dolg.txt"), QStringLiteral("dolg.zz"), QStringLiteral("Dolg"), kDolgFields,
          dirName + QStringLiteral("/FDAT/dolg.zz"));
}

// Works in three steps whose order matters: invoices into rows, payments set against them, then
// the lines of what is still unpaid. With flagTalver only invoices whose second note holds an
// identifier are taken.
void TListNk::ExportInPPC_SQL(const std::array<int32_t, 25>& grk, const QString& dirName, bool flagInitDolg,
                              bool flagTalver) {
  QDir().mkpath(dirName + QStringLiteral("/FDAT"));
  // Matches hexadecimal groups of 8, 4, 4, 4 and 12 digits joined by hyphens. The pattern is not
  // anchored, so the identifier may stand anywhere in the note. Being static, it is built once.
  static const QRegularExpression guid(
      QStringLiteral("[0-9a-fA-F]{8}\\-[0-9a-fA-F]{4}\\-[0-9a-fA-F]{4}\\-[0-9a-fA-F]{4}\\-[0-9a-fA-F]{12}"));
  const bool r31 = shell::CurrentOperDopRight(31);
  DebtRowsByNumber rows;
  TDmReports& dm = DataModReports();
  const GroupsPass passes(grk);
  // Without a query no invoices are added and the payments find no row to match, but the file is
  // still written, with the opening debts if they were asked for.
  if (fb::Query* q = dm.SelectRepNklSumForListNoBuf(periodStart(true), 0, 0, -1, -1, -1, false, false, false))
    forEachInvoice(q, "debt export", [&](const Naklad_1& h) {
      if (!passes(h.kod())) return;
      if (flagTalver && !guid.match(h.prim2()).hasMatch()) return;
      TRecReport r = rowWithTotals(h, *q, r31);
      // rowOf has put the document type's name in Prim2. Here the invoice's own second note takes
      // its place, so that the identifier reaches the Prim02 column.
      if (flagTalver) r.Prim2 = h.prim2();
      rows.add(std::move(r));
    });
  {  // every caller sets the debt mode: the payments are read
    if (fb::Query* b = dm.SelectRepBalansAllNoBuf()) {
      QueryCloser c{b};
      try {
        b->open();
        for (; !b->eof(); b->next()) {
          // A fresh record for each payment, so nothing is carried over from the one before.
          TAccountRec a;
          TDmMoney::FieldsToBalans(*b, a);
          rows.pay(a.DNom(), a.KodI(), a.Sum());
        }
      } catch (const std::exception& e) {
        qWarning("debt export: %s", e.what());
      }
    }
  }
  // Has to wait until the payments are in, because lines() decides by what is left after them.
  QStringList lines = rows.lines();
  if (flagInitDolg) openingDebts(lines, grk);
  writeLines(globals().DirTemp + QStringLiteral("/dolg.txt"), lines);
  deliver(QStringLiteral("dolg.txt"), QStringLiteral("dolg.zz"), QStringLiteral("Dolg"), kDolgFields,
          dirName + QStringLiteral("/FDAT/dolg.zz"));
}

// One line per row in the order of kPointFields. The second value joins the day of the month and
// the day's number, so day 5 with day_n 12 reads 5/12.
QStringList TListNk::ListLines() const {
  QStringList out;
  for (const TRecReport& r : StGRep)
    out << fields({QString::number(r.n), QString::number(r.d) + QLatin1Char('/') + QString::number(r.day_n),
                   dateText(r.d, r.m, r.g), r.pst, QString::number(r.pk), QString::number(r.box_count),
                   QString::number(r.sump + 0.0, 'f', 2).rightJustified(4), QString::number(r.car_code), r.Prim1,
                   QString()});
  return out;
}

// An invoice with several cheques gives a line for each, and one without a third note gives none.
// The flag decides only the MoneySum value: for a cheque of 150 it is 150.00 with ok and 0
// without.
QStringList TListNk::ChequeLines(bool ok) const {
  QStringList out;
  for (const TRecReport& r : StGRep) {
    if (r.Prim3.trimmed().isEmpty()) continue;
    for (auto [no, sum] : cheques(r.Prim3)) {
      const QString s = QString::number(sum, 'f', 2).rightJustified(3);
      out << fields({QString::number(r.n), QString::number(no), s, ok ? s : QStringLiteral("0"), QString::number(r.pk),
                     QString::number(r.org_code + 1)});
    }
  }
  return out;
}

void TListNk::ExportInPathPPC(int32_t indCar, const QString& dirName) {
  QDir().mkpath(dirName);
  StGRep.clear();
  registerStorage().readRouteInvoices(*this, indCar, periodStart(false), shell::CurrentOperDopRight(31));
  // ListLines and ChequeLines walk StGRep as it stands, so the sort must come before them to give
  // the three files the same order.
  SortRows();
  const QString tmp = globals().DirTemp + QLatin1Char('/');
  writeLines(tmp + QStringLiteral("list.t"), ListLines());
  writeLines(tmp + QStringLiteral("listCh.t"), ChequeLines(false));
  writeLines(tmp + QStringLiteral("listChOk.t"), ChequeLines(true));
  deliver(QStringLiteral("list.t"), QStringLiteral("list.zz"), QStringLiteral("TabPoint"), kPointFields,
          dirName + QStringLiteral("/list.zz"));
  deliver(QStringLiteral("listCh.t"), QStringLiteral("listCh.zz"), QStringLiteral("TabCh"), kChFields,
          dirName + QStringLiteral("/listCh.zz"));
  deliver(QStringLiteral("listChOk.t"), QStringLiteral("listChOk.zz"), QStringLiteral("TabCh"), kChFields,
          dirName + QStringLiteral("/listChOk.zz"));
}

// Writes the Ok cheque file from the rows already in StGRep and reads no invoices itself, so the
// register must be filled beforehand. It returns without writing under other configuration codes
// or when the ini file names no folder.
void TListNk::RunExportInPathPPCAuto(int32_t pathSh) {
  const Globals& g = globals();
  if (g.ConfigCode != QLatin1String("Varnet")) return;
  const QString dir = ini::IniFile(fs::joinPath(g.DirCommon, QStringLiteral("Global.ini")))
                          .readString(QStringLiteral("AutoExp"), QStringLiteral("DirAutoExp"), QString())
                          .trimmed();
  if (dir.isEmpty()) return;
  // Files are gathered in one folder per day, named by the current date and not by the dates of
  // the invoices.
  const QString target = dir + QLatin1Char('/') + sys::clock().now().date().toString(QStringLiteral("yyyy-MM-dd"));
  QDir().mkpath(target);
  QString car = C.CarText;
  // The car text becomes part of a file name, so slashes and the other listed characters turn into
  // underscores: "A/12:7" becomes "A_12_7". A slash left in would be taken as a folder.
  for (QChar ch : QStringLiteral("/\\*?:\"><+|!%")) car.replace(ch, QLatin1Char('_'));
  car = car.trimmed();
  // A negative pathSh leaves the number out. With pathSh 3 and car A_12 the name is
  // listChOk_(3)_A_12.zz.
  const QString name = pathSh < 0 ? QStringLiteral("listChOk_") + car + QStringLiteral(".zz")
                                  : QStringLiteral("listChOk_(%1)_").arg(pathSh) + car + QStringLiteral(".zz");
  writeLines(g.DirTemp + QStringLiteral("/listChOk.t"), ChequeLines(true));
  deliver(QStringLiteral("listChOk.t"), QStringLiteral("listChOk.zz"), QStringLiteral("TabCh"), kChFields,
          target + QLatin1Char('/') + name);
}

}  // namespace lmw::reports

namespace lmw::reports {

namespace {
// While this is empty, sendOne asks for the target through GetMobFileName; once set, it is called
// instead.
MobFileNameDialog g_mobDialog;

QString workFolderPPC() { return globals().UseOnOff ? globals().DirTemp : GetPPCWorkDir(); }

// Moves a staging file into the work folder; false (after the message) when
// it is missing, so a send never converts a file left by an earlier one.
bool stage(const QString& from, const QString& to) {
  if (!QFile::exists(from)) {
    ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Не найден файл для перемещения.") + QLatin1Char(' ') + from,
                 MsgIcon::Warning});
    return false;
  }
  // The file is moved, not copied, so a second send needs WriteExportFiles to run again first.
  return MoveFileKeepDate(from, to);
}

// Expects the text t in the work folder already, put there by stage. The target is asked for
// before the conversion, so a cancelled file costs no work.
void sendOne(const QString& work, const QString& caption, const QString& t, const QString& zz, const QString& row,
             const QStringList& names) {
  const QString target = g_mobDialog ? g_mobDialog(caption, zz) : handheld::GetMobFileName(zz, caption, false);
  if (target.isEmpty()) return;  // cancelled: only this file is skipped
  CsvToXmlDataSet(work + QLatin1Char('/') + t, work + QLatin1Char('/') + zz, row, names, false);
  MoveFileKeepDate(work + QLatin1Char('/') + zz, target);
  ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Информация отправлена на КПК."), MsgIcon::Information});
}
}  // namespace

void SetMobFileNameDialog(MobFileNameDialog d) { g_mobDialog = std::move(d); }

QString ListNkExportDir() {
  const Globals& g = globals();
  return g.DirExport.isEmpty() ? fs::joinPath(g.DirBase, QStringLiteral("EXPORT")) : g.DirExport;
}

// Collects all the texts in one pass over StGRep, then writes them. The two send methods later
// pick up some of these files by name: exp2_nk.t for the debts and exp4_nk.t to exp6_nk.t for the
// route. Renaming one here means changing it there too.
void TListNk::WriteExportFiles() {
  const QString dir = ListNkExportDir() + QLatin1Char('/');
  QDir().mkpath(dir);
  QStringList exp{fields({QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Получил"),
                          QStringLiteral("Сдал"), QStringLiteral("Зак.сумма"), QStringLiteral("Учет.сумма"),
                          QStringLiteral("Розн.сумма")})},
      debts, debtCh, ttn;
  for (const TRecReport& r : StGRep) {
    // For client code 1001 the name stored in the row is used; for others it is looked up by code.
    exp << fields({QString::number(r.n), dateText(r.d, r.m, r.g), r.pk == 1001 ? r.pst : NameKl(r.pk, false),
                   NameKl(r.ik, false), f42(r.zsum), f42(r.sumi), f42(r.sump)});
    if (std::fabs(r.sump - r.plata) > 0.009) debts << dolgLine(r);
    // These lines have the ten values of the debt list, with the cheque number in place of the
    // invoice number and the cheque sum under all three sum columns.
    for (auto [no, sum] : cheques(r.Prim3))
      debtCh << fields({QString::number(r.pk), dateText(r.d, r.m, r.g), QString::number(no), f42(sum), f42(sum),
                        f42(sum), QString::number(r.org_code + 1), r.Prim1.trimmed(), r.Prim2.trimmed(),
                        r.pst.trimmed()});
    // A row of day 5, day number 12 and invoice 57 starts with "5/12 - 57". The last arg call
    // fills its four places in one go, so a percent sign followed by a digit in the cell name is
    // not taken for a place to fill.
    ttn << QStringLiteral("\"%1/%2 - %3\",\"%4\",%5,%6,%7,\"%8\",\"%9\",0:00")
               .arg(r.d)
               .arg(r.day_n)
               .arg(r.n)
               .arg(r.pk)
               .arg(r.box_count)
               .arg(QString::asprintf("%8.6f", r.sum_vol), f42(r.sump), r.cell_name, CarListName(r.car_code));
  }
  writeLines(dir + QStringLiteral("exp_nk.txt"), exp);
  writeLines(dir + QStringLiteral("exp2_nk.t"), debts);
  writeLines(dir + QStringLiteral("exp2_ch.t"), debtCh);
  writeLines(dir + QStringLiteral("exp3_nk.txt"), ttn);
  writeLines(dir + QStringLiteral("exp4_nk.t"), ListLines());
  writeLines(dir + QStringLiteral("exp5_nk.t"), ChequeLines(false));
  writeLines(dir + QStringLiteral("exp6_nk.t"), ChequeLines(true));
}

// The name carries the first and last day of the period, and the last day is the one before date.
// A period from 1 March to 1 April 2024 gives 01032024 and 31032024.
QString TListNk::BarFileName() const {
  const QDate b = toQDate(datb), e = toQDate(date).addDays(-1);
  return globals().FirmINN.trimmed() + QLatin1Char('_') + b.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') +
         e.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
}

void TListNk::WriteBarFile(const QString& path) const {
  QStringList lines;
  for (const TRecReport& r : StGRep) {
    const QString d = toQDate(PackDateToDate(r.dt)).toString(QStringLiteral("dd.MM.yyyy"));
    // The sign of the sum picks the word in the first field, and the sums are then written without
    // it: -250 goes out as an incoming document of 250. Unlike in fields(), join puts no separator
    // after the last value.
    lines << QStringList{r.sump >= 0 ? QStringLiteral("Расход") : QStringLiteral("Приход"), QString::number(r.n), d,
                         FmtNumPoint(1, 2, std::fabs(r.sump)), FmtNumPoint(1, 2, std::fabs(r.SumRNDS10)),
                         FmtNumPoint(1, 2, std::fabs(r.SumRNDS20)), QString::number(r.n), d}
                 .join(QLatin1Char('|'));
  }
  writeLines(path, lines);
}

// False means that the staging failed. Cancelling the choice of a target still gives true, as
// sendOne reports nothing back.
bool TListNk::SendDebtsToPPC() {
  const QString work = workFolderPPC();
  if (!stage(ListNkExportDir() + QStringLiteral("/exp2_nk.t"), work + QStringLiteral("/dolg.t"))) return false;
  sendOne(work, QStringLiteral("Передача долгов покупателей на КПК"), QStringLiteral("dolg.t"), QStringLiteral("dolg.zz"),
          QStringLiteral("Dolg"), kDolgFields);
  return true;
}

bool TListNk::SendRouteToPPC() {
  const QString work = workFolderPPC(), dir = ListNkExportDir();
  const std::pair<const char*, const char*> moves[] = {
      {"/exp4_nk.t", "/list.t"}, {"/exp5_nk.t", "/listCh.t"}, {"/exp6_nk.t", "/listChOk.t"}};
  // All three files are staged before the first is sent, so the handheld does not get a route
  // without its cheques because a file was not found. Files moved before the failing one stay in
  // the work folder.
  for (auto [from, to] : moves)
    if (!stage(dir + QLatin1String(from), work + QLatin1String(to))) return false;
  sendOne(work, QStringLiteral("Передача маршрутного листа на КПК (1)"), QStringLiteral("list.t"),
          QStringLiteral("list.zz"), QStringLiteral("TabPoint"), kPointFields);
  sendOne(work, QStringLiteral("Передача маршрутного листа на КПК (2)"), QStringLiteral("listCh.t"),
          QStringLiteral("listCh.zz"), QStringLiteral("TabCh"), kChFields);
  sendOne(work, QStringLiteral("Передача маршрутного листа на КПК (3)"), QStringLiteral("listChOk.t"),
          QStringLiteral("listChOk.zz"), QStringLiteral("TabCh"), kChFields);
  return true;
}

}  // namespace lmw::reports

/*
 * Reads, checks and stores the terms that hang on a client code, and keeps a few program-wide
 * choices in function-local statics handed out by reference. Most terms come from database queries
 * run through eachRow, which turns rows into records and lets a failed query end as a shorter
 * list. The trade outlets live in a local SQLite file that each function opens for itself. Typed
 * numbers pass through ReadTypedNumber before they are stored or converted. Where file mode and
 * SQL mode differ, the call goes to clientStorage(), whose two variants are defined here side by
 * side.
 */
#include "clients/KlientTerms.h"
#include "clients/ClientStorageImpl.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "store/records/RecordsGoods.h"
#include "db/FbQueryRow.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/lite/Lite.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Each row of an opened query, the query closed after.
void eachRow(fb::Query* q, const std::function<void(fb::Query&)>& f) {
  // A null query counts as no rows. An exception from the query or from the callback is logged and
  // ends the loop, so the caller keeps what it had gathered up to then and sees no error.
  if (!q) return;
  try {
    q->open();
    for (; !q->eof(); q->next()) f(*q);
    q->close();
  } catch (const std::exception& e) {
    qWarning("client terms: %s", e.what());
  }
}

// The null time makes this midnight at the start of the day, so period limits compare cleanly with
// dates that carry a time.
TDateTime dt(const QDate& d) { return fromQDateTime(QDateTime(d, QTime())); }

}  // namespace

bool ReadTypedNumber(const QString& text, double& v) {
  QString t = text.trimmed();
  t.remove(QLatin1Char(' '));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double x = t.toDouble(&ok);
  if (ok) v = x;
  return ok;
}

// ---- coordinates ----

bool GradToDecimal(const QString& deg, const QString& min, const QString& sec, double& out) {
  // The zeros stand for fields left empty, which the loop below does not parse.
  double v[3] = {0, 0, 0};
  const QString* f[3] = {&deg, &min, &sec};
  for (int i = 0; i < 3; ++i)
    if (!f[i]->trimmed().isEmpty() && !ReadTypedNumber(*f[i], v[i])) return false;
  // The size is built from absolute values and the sign put on last, otherwise minutes would pull
  // a negative degree towards zero. For -55, 30, 0 this gives (0 / 60 + 30) / 60 + 55 = 55.5, then
  // -55.5. A minus typed in the minutes or seconds has no effect.
  const double whole = (std::abs(v[2]) / 60 + std::abs(v[1])) / 60 + std::abs(v[0]);
  // A plain "less than zero" would miss "-0", which is equal to zero; with it, -0 degrees 30
  // minutes still gives -0.5.
  const bool negative = std::signbit(v[0]) || deg.trimmed().startsWith(QLatin1Char('-'));
  out = negative ? -whole : whole;
  return true;
}

double& GradResult() {
  static double r = 0;
  return r;
}

// ---- export columns ----

const QStringList& ExportColumnNames() {
  static const QStringList names = {
      QStringLiteral("Код клиента"), QStringLiteral("Наименование"), QStringLiteral("Полное наименование"),
      QStringLiteral("Адрес"), QStringLiteral("Дополнительное наименование"), QStringLiteral("Дополнительный адрес"),
      QStringLiteral("Банк"), QStringLiteral("Расчетный счет"), QStringLiteral("Кор/счет"), QStringLiteral("БИК"),
      QStringLiteral("Телефон"), QStringLiteral("КПП"), QStringLiteral("ИНН"), QStringLiteral("Примечание 1"),
      QStringLiteral("Примечание 2"), QStringLiteral("Дополнительная информация"), QStringLiteral("Уникальный код"),
      QStringLiteral("Координаты"), QStringLiteral("Тип покупателя"), QStringLiteral("Процент скидки"),
      QStringLiteral("Номер договора"), QStringLiteral("Дни доставки")};
  return names;
}

std::vector<bool>& ExportParams() {
  static std::vector<bool> p;
  return p;
}

// ---- deleting the client list ----

std::function<bool(const QString&)>& servicePasswordCheck() {
  static std::function<bool(const QString&)> f;
  return f;
}

bool FileClientStorage::refuseCardFileService() { return false; }
// True means refused: the message is already shown, so DeleteClientList only has to leave.
bool SqlClientStorage::refuseCardFileService() {
  ShowMessCode(300);
  return true;
}

bool DeleteClientList() {
  if (clientStorage().refuseCardFileService()) return false;
  {
    // The block ends the lock before the directory is flagged. Within it the file object is
    // declared after the lock and so is destroyed first, while the lock is still held.
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    // Records are numbered from 0, so 1001 of them are records 0 to 1000. A file that short or
    // shorter is left as it is.
    if (f.count() > 1001) f.file().truncate(1001);
  }
  KlientDir().FlagWriteKl = true;  // no window shows or writes back a deleted client
  return true;
}

// ---- the client picker of the reports ----

namespace {
// Each call scans the whole map for the entries whose parent is the key, then descends into them.
// Only levels 1 and 2 are descended into, so a client group is always a leaf. The nodes point into
// L, which must therefore outlive the tree and keep its entries.
void addChildren(const std::map<QString, TRecTreeKl>& L, const QString& key, std::vector<TKlTreeNode>& out) {
  for (const auto& [id, r] : L) {
    if (r.ParentID != key) continue;
    TKlTreeNode n;
    n.rec = &r;
    if (r.Level == 1 || r.Level == 2) addChildren(L, r.ID, n.children);
    out.push_back(std::move(n));
  }
  // Entries whose names differ only in case compare equal, and the stable sort leaves them in the
  // order of their map keys.
  std::stable_sort(out.begin(), out.end(), [](const TKlTreeNode& a, const TKlTreeNode& b) {
    return QString::localeAwareCompare(a.rec->Name.toLower(), b.rec->Name.toLower()) < 0;
  });
}
}  // namespace

std::vector<TKlTreeNode> BuildKlTree(const std::map<QString, TRecTreeKl>& L) {
  std::vector<TKlTreeNode> top;
  // The empty key picks the entries without a parent as the top level. An entry whose parent is
  // not in the map is reached from nowhere and does not appear.
  addChildren(L, QString(), top);
  return top;
}

QString& SelKlientText() {
  static QString t;
  return t;
}
int32_t& SelKlientCode() {
  static int32_t c = -1;
  return c;
}

void SetKlientSelection(const std::vector<int32_t>& groups) {
  // All three parts of the earlier choice are reset first, so an empty list leaves an empty text
  // and -1. Groups 3 and 12 give "3;12;" with 12 as the code.
  ExcludedKlList().clear();
  SelKlientCode() = -1;
  SelKlientText().clear();
  for (int32_t g : groups) {
    SelKlientText() += QString::number(g) + QLatin1Char(';');
    SelKlientCode() = g;
  }
}

// ---- delivery terms ----

QStringList DeliveryTypeNames() {
  // The position in this list is the CodeD value, so the order must not change: SaveDelivery
  // decides by the same numbers which fields count.
  return {QStringLiteral("(нет)"), QStringLiteral("% наценки на накладную"), QStringLiteral("сумма наценки на накладную"),
          QStringLiteral("отдельная фиксированная сумма"), QStringLiteral("% наценки по товарным группам"),
          QStringLiteral("% наценки по товарным группам + фиксированная сумма")};
}

TDeliveryTerms LoadDelivery(int32_t CodeKl) {
  TDeliveryTerms t;
  // Sum and Proc are filled by the same call that returns the type code; the percents by goods
  // group need the second query.
  t.CodeD = DataModTrade().SelectDeliveryInfo(CodeKl, t.Sum, t.Proc);
  eachRow(DataModTrade().SelectDeliveryInfoGr(CodeKl), [&](fb::Query& q) {
    t.Groups[q.asInt(QStringLiteral("CODE_GR"))] = q.asDouble(QStringLiteral("PROC"));
  });
  return t;
}

bool SaveDelivery(int32_t CodeKl, int32_t CodeD, const QString& SumText, const QString& ProcText,
                  const std::map<int32_t, double>& Groups) {
  double sum = 0, proc = 0;
  // A field that the type does not use is stored as 0 even if something was typed. Type 3 with sum
  // "500" and percent "10" stores 500 and 0. An unreadable text also counts as 0 and does not stop
  // the save.
  const bool useSum = CodeD == 2 || CodeD == 3 || CodeD == 5;
  const bool useProc = CodeD == 1 || CodeD == 4 || CodeD == 5;
  if (!useSum || !ReadTypedNumber(SumText, sum)) sum = 0;
  if (!useProc || !ReadTypedNumber(ProcText, proc)) proc = 0;
  // The null pointer says that the stored group rows stay, which an empty map would not say. A
  // client switched from type 4 to type 1 and back finds the group percents again.
  if (CodeD != 4 && CodeD != 5) return DataModTrade().ReplaceDeliveryInfo(CodeKl, CodeD, sum, proc, nullptr);
  return DataModTrade().ReplaceDeliveryInfo(CodeKl, CodeD, sum, proc, &Groups);
}

// ---- contracts by goods group ----

std::vector<TRecDogovor> LoadDogovor(int32_t CodeKl) {
  std::vector<TRecDogovor> r;
  eachRow(DataModTrade().SelectDogovor(CodeKl), [&](fb::Query& q) {
    TRecDogovor d;
    d.CodeGr = q.asInt(QStringLiteral("LIST_KOD"));
    d.NameGr = q.asText(QStringLiteral("LIST_NAME"));
    // A missing number or date becomes an empty text or 0, the very values SaveDogovor filters
    // out. A goods group without a contract can thus be listed here and still not be stored.
    d.DogN = q.isNull(QStringLiteral("DOG_N")) ? QString() : q.asText(QStringLiteral("DOG_N"));
    d.DogDat = q.isNull(QStringLiteral("DOG_DAT")) ? 0 : q.asDateTime(QStringLiteral("DOG_DAT"));
    r.push_back(d);
  });
  return r;
}

bool SaveDogovor(int32_t CodeKl, const std::vector<TRecDogovor>& Rows) {
  std::vector<TRecDogovor> kept;
  for (const TRecDogovor& d : Rows)
    if (!d.DogN.isEmpty() && d.DogDat > 0) kept.push_back(d);  // a number without a date, or the reverse, is dropped
  return DataModTrade().ReplaceDogovor(CodeKl, kept);
}

// ---- discount limits ----

bool ReadProcSale(const QString& text, double& value) {
  // Parsed into a local first, so value keeps its old content when the number is out of range as
  // well as when it is unreadable. Both 0 and 100 are accepted.
  double v = 0;
  if (!ReadTypedNumber(text, v) || v < 0 || v > 100) return false;
  value = v;
  return true;
}

bool FileClientStorage::keepsSalePercents() const { return false; }
bool SqlClientStorage::keepsSalePercents() const { return true; }
// The local table of who may use an account serves the files' mode only.
bool FileClientStorage::keepsLocalAccountRights() const { return true; }
bool SqlClientStorage::keepsLocalAccountRights() const { return false; }

std::map<int32_t, double> LoadProcSale(int32_t CodeKl) {
  std::map<int32_t, double> r;
  // Should a goods group come twice, the later row wins.
  eachRow(DataModTrade().SelectProcSale(CodeKl),
          [&](fb::Query& q) { r[q.asInt(QStringLiteral("CODE_GR"))] = q.asDouble(QStringLiteral("PROC")); });
  return r;
}

// ---- trade outlets ----

namespace {

// AUTOINCREMENT keeps SQLite from giving the code of a deleted outlet to a new one, so a code
// remembered elsewhere cannot come to mean another outlet.
const QString kCreateTT = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tab_tt (code_tt INTEGER PRIMARY KEY AUTOINCREMENT, code_kl INTEGER, "
    "info_adres TEXT, info_kpp TEXT, info_01 TEXT, info_02 TEXT)");

// With trim off the texts come back as stored, which is what the lists of outlets use; LoadInfoTT
// asks for them trimmed.
TRecInfoTT rowTT(const lite::Table& t, bool trim) {
  auto s = [&](const char* c) {
    const QString v = t.asText(QLatin1String(c));
    return trim ? v.trimmed() : v;
  };
  return TRecInfoTT::CreateNew(int32_t(t.asInt64(QStringLiteral("code_kl"))), int32_t(t.asInt64(QStringLiteral("code_tt"))),
                               s("info_adres"), s("info_kpp"), s("info_01"), s("info_02"));
}

// A double quote is stored as a blank.
QString noQuote(QString s) { return s.replace(QLatin1Char('"'), QLatin1Char(' ')); }

// The table is created on every opening if need be, so the functions that use this work on a
// brand-new file too.
void openTT(lite::Db& db) {
  db.open(InfoTTPath());
  db.exec(kCreateTT);
}

}  // namespace

QString InfoTTPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\DopInfKl.db")); }

TRecInfoTT LoadInfoTT(int32_t CodeKl, int32_t CodeTT) {
  // Built before the file is touched, so each way out returns the codes asked for, with empty
  // texts if nothing was found.
  TRecInfoTT r = TRecInfoTT::CreateNew(CodeKl, CodeTT, QString(), QString(), QString(), QString());
  try {
    lite::Db db;
    db.open(InfoTTPath());
    // A lookup does not create the table, unlike openTT; without one there is simply nothing to
    // find.
    if (!db.tableExists(QStringLiteral("tab_tt"))) return r;
    // Both codes must match: an outlet code that belongs to another client finds nothing.
    auto t = lite::Table::query(db, QStringLiteral("SELECT * FROM tab_tt WHERE code_tt = ? AND code_kl = ?"),
                                {lite::val(CodeTT), lite::val(CodeKl)});
    if (!t->eof()) {
      const TRecInfoTT f = rowTT(*t, true);
      r.InfoAdres = f.InfoAdres;
      r.InfoKPP = f.InfoKPP;
      r.Info01 = f.Info01;
      r.Info02 = f.Info02;
    }
  } catch (...) {
    // a lookup never fails: the texts stay empty
  }
  return r;
}

QString InfoTTAdres(int32_t CodeKl, int32_t CodeTT) { return LoadInfoTT(CodeKl, CodeTT).InfoAdres; }
QString InfoTTKpp(int32_t CodeKl, int32_t CodeTT) { return LoadInfoTT(CodeKl, CodeTT).InfoKPP; }

// Rows are appended and the result is judged by L itself, so L should come in empty. After an
// error the rows read so far stay in it although the result is false.
bool LoadAllInfoTT(std::vector<std::pair<QString, TRecInfoTT>>& L) {
  try {
    lite::Db db;
    db.open(InfoTTPath());
    if (!db.tableExists(QStringLiteral("tab_tt"))) return false;
    auto t = lite::Table::query(db, QStringLiteral("SELECT * FROM tab_tt"));
    for (; !t->eof(); t->next()) {
      const TRecInfoTT r = rowTT(*t, false);
      // Outlet 3 of client 15 gets the key "15=3".
      L.emplace_back(QString::number(r.CodeKl) + QLatin1Char('=') + QString::number(r.CodeTT), r);
    }
    return !L.empty();
  } catch (...) {
    return false;
  }
}

std::vector<TRecInfoTT> LoadClientTT(int32_t CodeKl) {
  std::vector<TRecInfoTT> r;
  try {
    lite::Db db;
    openTT(db);
    auto t = lite::Table::query(db, QStringLiteral("SELECT * FROM tab_tt WHERE code_kl = ?"), {lite::val(CodeKl)});
    for (; !t->eof(); t->next()) r.push_back(rowTT(*t, false));
  } catch (...) {
    // the grid shows what was read
  }
  return r;
}

void WriteTT(const TRecInfoTT& r) {
  lite::Db db;
  openTT(db);
  // The outlet code is the primary key, so an existing outlet is replaced as a whole row and one
  // deleted in the meantime is created again. The address and KPP lose their outer blanks, while
  // the two further texts keep theirs.
  db.exec(QStringLiteral("INSERT OR REPLACE INTO tab_tt (code_tt, code_kl, info_adres, info_kpp, info_01, info_02) "
                         "VALUES (?, ?, ?, ?, ?, ?)"),
          {lite::val(r.CodeTT), lite::val(r.CodeKl), noQuote(r.InfoAdres.trimmed()), noQuote(r.InfoKPP.trimmed()),
           noQuote(r.Info01), noQuote(r.Info02)});
}

int32_t AddTT(int32_t CodeKl) {
  lite::Db db;
  openTT(db);
  // The texts start as empty strings, not NULL, and the code is left out so that SQLite assigns
  // it.
  db.exec(QStringLiteral("INSERT INTO tab_tt (code_kl, info_adres, info_kpp, info_01, info_02) VALUES (?, '', '', '', '')"),
          {lite::val(CodeKl)});
  // In this table the row id is code_tt itself. The value belongs to the connection that made the
  // insert, so it must be read before db goes.
  return static_cast<int32_t>(db.lastInsertRowId());
}

void DeleteTT(int32_t CodeTT) {
  lite::Db db;
  openTT(db);
  db.exec(QStringLiteral("DELETE FROM tab_tt WHERE code_tt = ?"), {lite::val(CodeTT)});
}

int32_t& ChosenTTCode() {
  static int32_t c = 0;
  return c;
}
QString& ChosenTTText() {
  static QString t;
  return t;
}

// ---- contracts journal ----

bool PaktPasses(const TRecPakt& r, const TPaktFilter& f) {
  // In the filter -1 means any value, for the agent, the organisation and each flag alike. The
  // first condition that fails rejects the contract.
  if (f.Agent != -1 && f.Agent != r.AgentID) return false;
  if (f.Org != -1 && f.Org != r.OrgID) return false;
  const int32_t flags[4] = {r.Flag1, r.Flag2, r.Flag3, r.Flag4};
  for (int i = 0; i < 4; ++i)
    if (f.Flags[i] != -1 && f.Flags[i] != flags[i]) return false;
  // Part of the client name is enough, in any case of letters; a text of blanks alone filters
  // nothing.
  const QString b = f.Buyer.trimmed().toUpper();
  return b.isEmpty() || r.ClientName.toUpper().contains(b);
}

void PaktPeriod(const QDate& today, TDateTime& from, TDateTime& to) {
  // Counted from the first of the month, so that adding months cannot run into a shorter one. On 9
  // May the period is 1 February to 1 June, on 10 May it is 1 March to 1 June.
  const QDate first(today.year(), today.month(), 1);
  from = dt(first.addMonths(today.day() <= 9 ? -3 : -2));
  to = dt(first.addMonths(1));
}

std::vector<TRecPakt> LoadPakt(TDateTime from, TDateTime to, const TPaktFilter& f) {
  return clientStorage().loadPakt(from, to, f);
}

std::vector<TRecPakt> FileClientStorage::loadPakt(TDateTime, TDateTime, const TPaktFilter&) { return {}; }

std::vector<TRecPakt> SqlClientStorage::loadPakt(TDateTime from, TDateTime to, const TPaktFilter& f) {
  std::vector<TRecPakt> r;
  eachRow(DataModSalesForce().SelectPakt(from, to), [&](fb::Query& q) {
    const TRecPakt p = TRecPakt::CreateNew(FbQueryRow(q));
    // The end is exclusive: a contract dated exactly at it belongs to the next period. The query
    // knows only the dates, so the rest of the filter is applied here row by row.
    if (p.PaktDat >= from && p.PaktDat < to && PaktPasses(p, f)) r.push_back(p);
  });
  return r;
}

// ---- bonus settlements ----

void PostBonusPeriod(const QDate& today, TDateTime& from, TDateTime& to) {
  const QDate first(today.year(), today.month(), 1);
  // In the first six days the month before is included: 6 May gives 1 April to 1 June, 7 May gives
  // 1 May to 1 June.
  from = dt(today.day() < 7 ? first.addMonths(-1) : first);
  to = dt(first.addMonths(1));
}

namespace {
TRecPostBonus balanceRow(int32_t CodeKl, TDateTime before, TDateTime at, const QString& text) {
  double s[4] = {0, 0, 0, 0};
  eachRow(DataModTrade().SelectPostBonusSum(before, CodeKl), [&](fb::Query& q) {
    const char* c[4] = {"SUM_PLAN_PLUS", "SUM_PLAN_MINUS", "SUM_FACT_PLUS", "SUM_FACT_MINUS"};
    // A sum over no rows is NULL in SQL, so a client without settlements before the date counts as
    // 0.
    for (int i = 0; i < 4; ++i) s[i] = q.isNull(QLatin1String(c[i])) ? 0 : q.asDouble(QLatin1String(c[i]));
  });
  // Each pair netted: the larger side keeps the difference.
  auto net = [](double plus, double minus) {
    // Plus 500 and minus 200 give 300 and 0; plus 200 and minus 500 give 0 and 300; equal sides
    // give 0 and 0. Plan and fact are netted apart from each other.
    return plus > minus ? std::pair{plus - minus, 0.0} : std::pair{0.0, minus - plus};
  };
  const auto [pp, pm] = net(s[0], s[1]);
  const auto [fp, fm] = net(s[2], s[3]);
  return TRecPostBonus::CreateNew(-1, at, CodeKl, text, pp, pm, fp, fm);
}
}  // namespace

std::vector<TRecPostBonus> LoadPostBonus(int32_t CodeKl, TDateTime from, TDateTime to) {
  std::vector<TRecPostBonus> r;
  eachRow(DataModTrade().SelectPostBonus(from, to, CodeKl), [&](fb::Query& q) {
    r.push_back(TRecPostBonus::CreateNew(FbQueryRow(q)));
  });
  // The opening row sums what lies before the period and is dated a day earlier, so the sort puts
  // it ahead of the period's rows.
  r.push_back(balanceRow(CodeKl, from, from - 1, QStringLiteral("Начальный остаток")));
  // Added last and dated at the end of the period: the stable sort keeps it behind any row with
  // the same date.
  r.push_back(balanceRow(CodeKl, to, to, QStringLiteral("Конечный остаток")));
  std::stable_sort(r.begin(), r.end(), [](const TRecPostBonus& a, const TRecPostBonus& b) { return a.Dat < b.Dat; });
  return r;
}

std::vector<TRecInfoBonus> LoadBonusHistory(int32_t CodeKl) {
  std::vector<TRecInfoBonus> r;
  eachRow(DataModTrade().SelectBonusInfo(CodeKl), [&](fb::Query& q) {
    TRecInfoBonus b;
    b.DocN = q.asInt(QStringLiteral("DOC_N"));
    b.DocDat = q.asDateTime(QStringLiteral("DOC_DAT"));
    b.SumBonus = q.asDouble(QStringLiteral("BONUS_SUM"));
    r.push_back(b);
  });
  // Oldest first; documents of the same date stay in the order of the query.
  std::stable_sort(r.begin(), r.end(), [](const TRecInfoBonus& a, const TRecInfoBonus& b) { return a.DocDat < b.DocDat; });
  return r;
}

// The percent goes to the database as given; the range 0 to 100 is ReadProcSale's to enforce.
void SaveProcSale(int32_t CodeKl, int32_t CodeGr, double Proc) { DataModTrade().UpdateProcSale(CodeKl, CodeGr, Proc); }
void SavePakt(TRecPakt& r) { DataModSalesForce().UpdatePakt(r); }
void DeletePaktRec(const TRecPakt& r) { DataModSalesForce().DeletePakt(r); }
void SavePostBonus(TRecPostBonus& r) { DataModTrade().UpdatePostBonus(r); }
void DeletePostBonusRec(const TRecPostBonus& r) { DataModTrade().DeletePostBonus(r); }

}  // namespace lmw

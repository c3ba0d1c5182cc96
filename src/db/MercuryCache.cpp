// The veterinary cache of the local SQLite file (methods of
// TDataModSQLite): the service's enterprises linked to counterparties, its
// stock entries with their local links, the veterinary documents of sales
// invoices and their lines, units, producers and regionalisation
// conditions.
#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "db/DataModSQLite.h"
#include "db/MercuryDocItemColumns.h"
#include "model/exchange/RecMercuryOst.h"

namespace lmw {

namespace {

using lite::Value;
using lite::val;

// A stored integer that does not fit its 32-bit field stops the operation
// that reads it.
int32_t int32Of(const lite::Table& t, const QString& name) {
  const int64_t v = t.asInt64(name);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw lite::Error(QStringLiteral("%1 = %2 вне диапазона").arg(name).arg(v));
  return static_cast<int32_t>(v);
}

QString txt(const QString& s) { return TDataModSQLite::QuoteLocalText(s); }
QString dat(TDateTime d) { return TDataModSQLite::QuoteLocalDate(d); }
double num3(double x) { return TDataModSQLite::LocalNum3(x); }

}  // namespace

void TDataModSQLite::inImmediate(const char* method, const std::function<void()>& f) {
  if (!OpenLocalDB()) return;
  guard(method, [&] { lite::inOwnStep(LocalDB, f); });
}

void TDataModSQLite::write(const char* method, const QString& sql, std::initializer_list<lite::Value> args) {
  write(method, sql, 1, [&](lite::Statement& st, size_t) { st.bindAll(args); });
}

void TDataModSQLite::write(const char* method, const QString& sql, size_t rows,
                           const std::function<void(lite::Statement&, size_t)>& bind) {
  if (rows == 0 || !OpenLocalDB()) return;
  // The statement is taken once for all the rows (not from the
  // connection's idle ones again a row); every value is bound again.
  std::optional<lite::Statement> st;
  for (size_t i = 0; i < rows; ++i)
    guard(method, [&] {
      if (st)
        st->reset();
      else
        st.emplace(LocalDB, sql, lite::Statement::kReuse);
      bind(*st, i);
      while (st->step()) {
      }
    });
}

TDataModSQLite::Table TDataModSQLite::select(const char* method, const QString& sql,
                                             std::initializer_list<lite::Value> args) {
  Table t;
  if (OpenLocalDB()) guard(method, [&] { t = lite::Table::query(LocalDB, sql, args); });
  return t;
}

namespace {

struct KlRow {
  QString itemsGuid, itemsName, itemsAdres, ownerGuid, ownerAdres;
};

KlRow readKl(lite::Db& db, int32_t code) {
  KlRow r;
  auto t = lite::Table::query(db, QStringLiteral("SELECT * FROM MERCURY_KL WHERE LOCAL_CODE = ?"), {val(code)});
  if (t->eof()) return r;
  r.itemsGuid = t->asText(QStringLiteral("ITEMS_GUID"));
  r.itemsName = t->asText(QStringLiteral("ITEMS_NAME"));
  r.itemsAdres = t->asText(QStringLiteral("ITEMS_ADRES"));
  r.ownerGuid = t->asText(QStringLiteral("OWNER_GUID"));
  r.ownerAdres = t->asText(QStringLiteral("OWNER_ADRES"));
  return r;
}

void replaceKl(lite::Db& db, const KlRow& r, int32_t code) {
  db.exec(QStringLiteral("REPLACE INTO MERCURY_KL ( ITEMS_GUID,  ITEMS_NAME,  ITEMS_ADRES,  OWNER_GUID,  OWNER_ADRES,  "
                         "LOCAL_CODE  ) VALUES ( ?, ?, ?, ?, ?, ? ) "),
          {txt(r.itemsGuid), txt(r.itemsName), txt(r.itemsAdres), txt(r.ownerGuid), txt(r.ownerAdres), val(code)});
}

const QString kTovKey =
    QStringLiteral("WHERE (ITEMS_GUID = ?)AND (OWNER_GUID = ?) AND (TOV_GUID = ?) ");

void replaceTov(lite::Db& db, const TRecMercuryOst& r, const QString& owner, const QString& items) {
  db.exec(QStringLiteral("REPLACE INTO MERCURY_TOV ( ITEMS_GUID, OWNER_GUID, TOV_GUID, TOV_NAME, TOV_MERA_GUID, "
                         "TOV_PROD_DAT, TOV_EXP_DAT, TOV_KF, TOV_OST, LOCAL_CODE, LOCAL_NAME, LOCAL_DAT_R, INFO_TST, "
                         "INFO_CE, INFO_MARK, INFO_PACK, INFO_GUID, SUBPRODUCT_GUID, FLAG_STOP, TOV_NAME_ORIGIN, "
                         "PRODUCER_GUID, PRODUCER_NAME, LOCAL_PRIM ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, ?, ?, ? ) "),
          {txt(items),           txt(owner),          txt(r.TovGUID),     txt(r.TovName),
           txt(r.TovMeraGUID),   dat(r.TovProdDat),   dat(r.TovExpDat),   num3(r.TovKf),
           num3(r.Kol),          val(r.LocalCode),    txt(r.LocalName),   dat(r.LocalDatR),
           val(r.InfoTST),       val(r.InfoCE),       txt(r.InfoMark),    txt(r.InfoPack),
           txt(r.InfoGUID),      txt(r.SubProductGUID), val(r.FlagStop),  txt(r.TovNameOrigin),
           txt(r.ProducerGUID),  txt(r.ProducerName), txt(r.LocalPrim)});
}

std::unique_ptr<lite::Table> readTov(lite::Db& db, const TRecMercuryOst& r, const QString& owner,
                                     const QString& items) {
  return lite::Table::query(db, QStringLiteral("SELECT * FROM MERCURY_TOV ") + kTovKey,
                            {txt(items), txt(owner), txt(r.TovGUID)});
}

}  // namespace

void TDataModSQLite::UpdateMercuryKl(const TRecMercuryKl& Rec) {
  inImmediate("UpdateMercuryKl", [&] {
    const KlRow kept = readKl(LocalDB, Rec.LocalCode);
    replaceKl(LocalDB, {Rec.ItemsGUID, Rec.ItemsName, Rec.ItemsAdres, kept.ownerGuid, kept.ownerAdres}, Rec.LocalCode);
  });
}

void TDataModSQLite::UpdateMercuryOrg(const TRecMercuryKl& Rec) {
  inImmediate("UpdateMercuryOrg", [&] {
    const KlRow kept = readKl(LocalDB, Rec.LocalCode);
    replaceKl(LocalDB, {kept.itemsGuid, kept.itemsName, kept.itemsAdres, Rec.ItemsGUID, Rec.ItemsName},
              Rec.LocalCode);
  });
}

void TDataModSQLite::DeleteMercuryKl(int32_t LocalCode) {
  inImmediate("DeleteMercuryKl", [&] {
    LocalDB.exec(QStringLiteral("DELETE FROM MERCURY_KL WHERE LOCAL_CODE = ?"), {val(LocalCode)});
  });
}

TRecMercuryKl TDataModSQLite::SelectMercuryKl(int32_t CodeKl) {
  TRecMercuryKl r = TRecMercuryKl::Create01();
  if (!OpenLocalDB()) return r;
  guard("SelectMercuryKl", [&] {
    auto t =
        lite::Table::query(LocalDB, QStringLiteral("SELECT * FROM MERCURY_KL WHERE LOCAL_CODE = ?"), {val(CodeKl)});
    if (t->eof()) return;
    r.ItemsGUID = t->asText(QStringLiteral("ITEMS_GUID"));
    r.ItemsName = t->asText(QStringLiteral("ITEMS_NAME"));
    r.ItemsAdres = t->asText(QStringLiteral("ITEMS_ADRES"));
    r.OwnerGUID = t->asText(QStringLiteral("OWNER_GUID"));
    r.OwnerAdres = t->asText(QStringLiteral("OWNER_ADRES"));
    r.LocalCode = int32Of(*t, QStringLiteral("LOCAL_CODE"));
  });
  return r;
}


TDataModSQLite::Table TDataModSQLite::SelectMercuryKl() {
  return select("SelectMercuryKl", QStringLiteral("SELECT * FROM MERCURY_KL "), {});
}

TDataModSQLite::Table TDataModSQLite::SelectMercuryKlLink() {
  return select("SelectMercuryKlLink",
                QStringLiteral("SELECT * FROM MERCURY_KL WHERE ITEMS_GUID <> ? AND OWNER_GUID <> ?"),
                {QString(), QString()});
}

bool TDataModSQLite::ReadMercuryKl(const std::function<void(const lite::Statement&)>& row) {
  if (!OpenLocalDB()) return false;
  return guard("SelectMercuryKl", [&] {
    lite::Statement st(LocalDB, QStringLiteral("SELECT LOCAL_CODE, ITEMS_GUID, OWNER_GUID FROM MERCURY_KL "),
                       lite::Statement::kReuse);
    while (st.step()) row(st);
  });
}

void TDataModSQLite::UpdateMercuryTov(TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID) {
  inImmediate("UpdateMercuryTov", [&] {
    auto t = readTov(LocalDB, Rec, OwnerGUID, ItemsGUID);
    if (!t->eof()) {
      // What was set here stays: the service knows nothing of it.
      Rec.LocalCode = int32Of(*t, QStringLiteral("LOCAL_CODE"));
      Rec.LocalName = t->asText(QStringLiteral("LOCAL_NAME"));
      Rec.LocalDatR = ParseLocalDate(t->asText(QStringLiteral("LOCAL_DAT_R")));
      Rec.TovKf = t->asDouble(QStringLiteral("TOV_KF"));
      Rec.InfoTST = int32Of(*t, QStringLiteral("INFO_TST"));
      Rec.InfoCE = int32Of(*t, QStringLiteral("INFO_CE"));
      Rec.InfoMark = t->asText(QStringLiteral("INFO_MARK"));
      Rec.InfoPack = t->asText(QStringLiteral("INFO_PACK"));
      Rec.FlagStop = int32Of(*t, QStringLiteral("FLAG_STOP"));
      Rec.LocalPrim = t->asText(QStringLiteral("LOCAL_PRIM"));
    }
    replaceTov(LocalDB, Rec, OwnerGUID, ItemsGUID);
  });
}

void TDataModSQLite::UpdateMercuryTovLocal(TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID) {
  inImmediate("UpdateMercuryTovLocal", [&] {
    auto t = readTov(LocalDB, Rec, OwnerGUID, ItemsGUID);
    if (!t->eof()) {
      // The service's name and quantity win over the edited copy.
      Rec.TovName = t->asText(QStringLiteral("TOV_NAME"));
      Rec.Kol = t->asDouble(QStringLiteral("TOV_OST"));
    }
    replaceTov(LocalDB, Rec, OwnerGUID, ItemsGUID);
  });
}

void TDataModSQLite::DeleteMercuryTovLocal(const TRecMercuryOst& Rec, const QString& OwnerGUID,
                                           const QString& ItemsGUID) {
  write("DeleteMercuryTovLocal", QStringLiteral("DELETE FROM MERCURY_TOV ") + kTovKey,
        {txt(ItemsGUID), txt(OwnerGUID), txt(Rec.TovGUID)});
}

namespace {

const QString kSelectTov =
    QStringLiteral("SELECT t.*, m.MERA_NAME AS TOV_MERA_NAME,        (SELECT e.ENT_NAME FROM MERCURY_ENT e "
                   "WHERE e.ENT_GUID = t.PRODUCER_GUID) AS PNAME FROM MERCURY_TOV t , MERCURY_MERA m WHERE "
                   "(t.ITEMS_GUID = ?)AND(t.OWNER_GUID = ?)AND(t.TOV_MERA_GUID = m.MERA_GUID)");
// The same rows, in the same order, with the columns a document line takes
// from its entry: no unit or producer name made for it.
const QString kSelectTovForLines =
    QStringLiteral("SELECT t.TOV_GUID, t.TOV_NAME, t.TOV_MERA_GUID, t.TOV_PROD_DAT, t.TOV_EXP_DAT, t.TOV_KF, "
                   "t.TOV_OST, t.LOCAL_CODE, t.INFO_TST, t.INFO_CE, t.INFO_MARK, t.INFO_PACK, t.INFO_GUID, "
                   "t.SUBPRODUCT_GUID, t.FLAG_STOP FROM MERCURY_TOV t , MERCURY_MERA m WHERE "
                   "(t.ITEMS_GUID = ?)AND(t.OWNER_GUID = ?)AND(t.TOV_MERA_GUID = m.MERA_GUID)");
// Numbers as a JSON array, handed to the engine as one bound text.
std::string jsonArrayOf(const std::vector<int32_t>& v) {
  std::string out(1, '[');
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(v[i]);
  }
  return out += ']';
}

// By goods code, then TOV_GUID: the order of the entries' index by code.
const QString kByCode = QStringLiteral(" ORDER BY t.LOCAL_CODE, t.TOV_GUID");
// Those of the goods codes of a JSON array.
const QString kSelectTovForLinesOfCodes =
    kSelectTovForLines + QStringLiteral("AND(t.LOCAL_CODE IN (SELECT value FROM json_each(?)))") + kByCode;

}  // namespace

// The whole list is asked for in that order too: the window's list and the
// links it copies keep the first of equal entries, and without an order the
// engine gives whatever its plan walks.
TDataModSQLite::Table TDataModSQLite::SelectMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID) {
  return select("SelectMercuryTov", kSelectTov + kByCode, {txt(ItemsGUID), txt(OwnerGUID)});
}

bool TDataModSQLite::ReadMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID,
                                    const std::function<void(const lite::Statement&)>& row) {
  if (!OpenLocalDB()) return false;
  return guard("ReadMercuryTov", [&] {
    lite::Statement st(LocalDB, kSelectTov + kByCode, lite::Statement::kReuse);
    st.bindAll({txt(ItemsGUID), txt(OwnerGUID)});
    while (st.step()) row(st);
  });
}

bool TDataModSQLite::ReadMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID,
                                    const std::vector<int32_t>& Codes,
                                    const std::function<void(const lite::Statement&)>& row) {
  if (!OpenLocalDB()) return false;
  return guard("ReadMercuryTov", [&] {
    std::optional<lite::Statement> st;
    if (codesInEngine_) {
      // The codes go as one bound JSON array: the engine skips the other
      // entries before joining their unit and producer.
      try {
        st.emplace(LocalDB, kSelectTovForLinesOfCodes, lite::Statement::kReuse);
        st->bindAll({txt(ItemsGUID), txt(OwnerGUID)});
        st->bindUtf8(3, jsonArrayOf(Codes));
        while (st->step()) row(*st);
        return;
      } catch (const lite::Error&) {
        // An engine without JSON fails at the parse, before any row.
        if (st) throw;
      }
    }
    st.emplace(LocalDB, kSelectTovForLines + kByCode, lite::Statement::kReuse);
    st->bindAll({txt(ItemsGUID), txt(OwnerGUID)});
    int code = -1;
    while (st->step()) {
      if (code < 0) code = st->column(QStringLiteral("LOCAL_CODE"));
      if (std::binary_search(Codes.begin(), Codes.end(), static_cast<int32_t>(st->asInt64(code)))) row(*st);
    }
  });
}

void TDataModSQLite::UpdateMercuryDocLocal(const TRecMercuryDoc& Rec) {
  write("UpdateMercuryDocLocal",
        QStringLiteral("REPLACE INTO MERCURY_DOC ( DOC_DAT,  DOC_NOM,  LOCAL_KL_CODE,  LOCAL_ORG_CODE,  LOCAL_SH_CODE,  "
                       "KL_GUID,  OWNER_GUID,  REQ_ID,  REQ_STATUS  ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? ) "),
        {dat(Rec.DocDat), val(Rec.DocNom), val(Rec.LocalKlCode), val(Rec.LocalOrgCode), val(Rec.LocalShCode),
         txt(Rec.KlGUID), txt(Rec.OwnerGUID), txt(Rec.ReqID), txt(Rec.ReqStatus)});
}

void TDataModSQLite::DeleteMercuryDoc(int32_t DocNom) {
  inImmediate("DeleteMercuryDoc", [&] {
    LocalDB.exec(QStringLiteral("DELETE FROM MERCURY_DOC_ITEM WHERE DOC_NOM = ?"), {val(DocNom)});
    LocalDB.exec(QStringLiteral("DELETE FROM MERCURY_DOC WHERE DOC_NOM = ?"), {val(DocNom)});
  });
}

void TDataModSQLite::UpdateMercuryDocResult(const TRecMercuryDoc& Rec) {
  write("UpdateMercuryDocResult",
        QStringLiteral("UPDATE MERCURY_DOC SET   REQ_ID = ?,   REQ_STATUS = ? WHERE DOC_NOM = ?"),
        {txt(Rec.ReqID), txt(Rec.ReqStatus), val(Rec.DocNom)});
}

void TDataModSQLite::UpdateMercuryDocRegionResult(const TRecMercuryDoc& Rec) {
  write("UpdateMercuryDocRegionResult", QStringLiteral("UPDATE MERCURY_DOC SET   REQ_REGION_ID = ? WHERE DOC_NOM = ?"),
        {txt(Rec.ReqRegionID), val(Rec.DocNom)});
}

bool TDataModSQLite::TestMercuryDoc(int32_t SelDocNom) {
  // An unreadable cache answers "exists", so that no second document is
  // prepared for an invoice on a guess.
  bool found = true;
  if (OpenLocalDB())
    guard("TestMercuryDoc", [&] {
      lite::Statement st(LocalDB, QStringLiteral("SELECT 1 FROM MERCURY_DOC WHERE DOC_NOM = ?"), lite::Statement::kReuse);
      st.bind(1, val(SelDocNom));
      found = st.step();
    });
  return found;
}

std::optional<std::vector<int32_t>> TDataModSQLite::MercuryDocsAmong(const std::vector<int32_t>& Noms) {
  std::vector<int32_t> held;
  if (Noms.empty()) return held;
  if (!OpenLocalDB()) return std::nullopt;
  const bool read = guard("TestMercuryDoc", [&] {
    if (codesInEngine_) {
      // Each number compared as TestMercuryDoc compares its bound one.
      std::optional<lite::Statement> st;
      try {
        st.emplace(LocalDB,
                   QStringLiteral("SELECT j.value FROM json_each(?) j WHERE EXISTS (SELECT 1 FROM MERCURY_DOC WHERE "
                                  "DOC_NOM = j.value)"),
                   lite::Statement::kReuse);
        st->bindUtf8(1, jsonArrayOf(Noms));
        while (st->step()) held.push_back(static_cast<int32_t>(st->int64(0)));
        return;
      } catch (const lite::Error&) {
        // An engine without JSON fails at the parse, before any row.
        if (st) throw;
      }
    }
    for (const int32_t n : Noms)
      if (TestMercuryDoc(n)) held.push_back(n);
  });
  if (!read) return std::nullopt;
  std::sort(held.begin(), held.end());
  return held;
}

TDataModSQLite::Table TDataModSQLite::SelectMercuryDoc(TDateTime DatBegin, TDateTime DatEnd, int32_t OrgCode,
                                                       int32_t ShCode) {
  return select("SelectMercuryDoc",
                QStringLiteral("SELECT * FROM MERCURY_DOC WHERE (DOC_DAT >= ?)AND      (DOC_DAT < ?)AND      "
                               "(LOCAL_ORG_CODE = ?)AND(LOCAL_SH_CODE = ?)"),
                {dat(datePart(DatBegin)), dat(datePart(DatEnd)), val(OrgCode), val(ShCode)});
}

namespace {

// Lines go kDocItemGroup to a statement of as many rows, the rest one to a
// statement: a build writes some fifteen hundred, and a statement run costs
// the engine its set-up, its cursors' seeks from the root and its record
// buffer each time. The rows are replaced in their order either way.
constexpr size_t kDocItemGroup = 16;

int docItemColumns() {
  static const int n = [] {
    int k = 0;
    const TRecMercuryDocItem none;
    ForEachDocItemColumn(none, [&](const char*, LocalKind, const auto&) { ++k; });
    return k;
  }();
  return n;
}

QString docItemSqlOf(size_t rows) {
  QString names, marks;
  const TRecMercuryDocItem none;
  ForEachDocItemColumn(none, [&](const char* name, LocalKind, const auto&) {
    names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1StringView(name);
    marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
  });
  QString values;
  for (size_t i = 0; i < rows; ++i) values += (i ? QStringLiteral(", ( ") : QStringLiteral("( ")) + marks + QStringLiteral(" )");
  return QStringLiteral("REPLACE INTO MERCURY_DOC_ITEM ( %1 ) VALUES %2 ").arg(names, values);
}

// The lines (TRecMercuryDocItem, or TLocalDocItem with their texts in
// their stored form) bound and written by write(sql, runs, bind).
template <class Line, class Write>
void writeDocItems(std::span<const Line> Recs, Write&& write) {
  const int kCols = docItemColumns();
  static const QString one = docItemSqlOf(1), group = docItemSqlOf(kDocItemGroup);
  // Each value bound in its stored form as it is, without a Value made for
  // it: a build binds some thirty thousand. A date column keeps the text of
  // the date it had last, which the next lines mostly repeat.
  struct Day {
    TDateTime d = 0;
    bool set = false, ok = false;
    char text[10];
  };
  Day days[32];
  // What each parameter of a statement holds from the run before (a
  // statement keeps its values from run to run): a value the line in its
  // place repeats is not bound again, as empty texts, units, factors and
  // dates mostly are. Known only once a run's values were all bound: a run
  // whose binding failed leaves every parameter to be bound again. Stored
  // texts are held as the caller's bytes, which outlive the write.
  struct Held {
    QString text;
    std::string_view bytes;
    uint64_t bits = 0;
    bool set = false;
  };
  struct Params {
    std::vector<Held> held;
    bool whole = true;
  };
  const auto bindRow = [&](lite::Statement& st, Params& ps, int base, const Line& r) {
    if (ps.held.size() < size_t(base + kCols)) ps.held.resize(size_t(base + kCols));
    int col = 0;
    ForEachDocItemColumn(r, [&](const char*, LocalKind kind, const auto& v) {
      using T = std::decay_t<decltype(v)>;
      const int at = base + ++col;
      Held& h = ps.held[size_t(at) - 1];
      if constexpr (std::is_same_v<T, QString>) {
        if (h.set && h.text == v) return;
        st.bindText(at, txt(v));
        h.text = v;
      } else if constexpr (std::is_same_v<T, std::string_view>) {
        if (h.set && h.bytes == v) return;
        st.bindUtf8(at, v);
        h.bytes = v;
      } else {
        uint64_t bits = 0;
        if constexpr (std::is_same_v<T, int32_t>)
          bits = uint64_t(int64_t(v));
        else
          bits = std::bit_cast<uint64_t>(v);
        if (h.set && h.bits == bits) return;
        if constexpr (std::is_same_v<T, int32_t>) {
          st.bindInt64(at, v);
        } else if (kind != LocalKind::Date) {
          st.bindDouble(at, num3(v));
        } else {
          Day& day = days[size_t(col) % std::size(days)];
          if (!day.set || day.d != v) {
            day.d = v;
            day.set = true;
            day.ok = TDataModSQLite::LocalDateInto(day.text, v);
          }
          if (day.ok)
            st.bindUtf8(at, std::string_view(day.text, sizeof day.text));
          else
            st.bindText(at, dat(v));
        }
        h.bits = bits;
      }
      h.set = true;
    });
  };
  const auto bindRun = [&](lite::Statement& st, Params& ps, size_t from, size_t lines) {
    if (!ps.whole)
      for (Held& h : ps.held) h.set = false;
    ps.whole = false;
    for (size_t k = 0; k < lines; ++k) bindRow(st, ps, int(k) * kCols, Recs[from + k]);
    ps.whole = true;
  };
  const size_t groups = Recs.size() / kDocItemGroup, rest = groups * kDocItemGroup;
  Params inGroups, alone;
  write(group, groups, [&](lite::Statement& st, size_t g) { bindRun(st, inGroups, g * kDocItemGroup, kDocItemGroup); });
  write(one, Recs.size() - rest, [&](lite::Statement& st, size_t i) { bindRun(st, alone, rest + i, 1); });
}

}  // namespace

void TDataModSQLite::UpdateMercuryDocItemLocal(const TRecMercuryDocItem& Rec) { UpdateMercuryDocItemsLocal({&Rec, 1}); }

void TDataModSQLite::UpdateMercuryDocItemsLocal(std::span<const TRecMercuryDocItem> Recs) {
  writeDocItems(Recs, [this](const QString& sql, size_t runs, const std::function<void(lite::Statement&, size_t)>& bind) {
    write("UpdateMercuryDocItemLocal", sql, runs, bind);
  });
}

void TDataModSQLite::UpdateMercuryDocItemsStored(std::span<const TLocalDocItem> Recs) {
  writeDocItems(Recs, [this](const QString& sql, size_t runs, const std::function<void(lite::Statement&, size_t)>& bind) {
    write("UpdateMercuryDocItemLocal", sql, runs, bind);
  });
}

void TDataModSQLite::DeleteMercuryDocItem(const TRecMercuryDocItem& Rec) {
  write("DeleteMercuryDocItem",
        QStringLiteral("DELETE FROM MERCURY_DOC_ITEM WHERE (TOV_GUID = ?) AND (LOCAL_CODE = ?) AND (DOC_NOM = ?)"),
        {txt(Rec.TovGUID), val(Rec.LocalCode), val(Rec.DocNom)});
}

void TDataModSQLite::UpdateMercuryDocItemResult(int32_t DocNom, const TRecMercuryDocItem& Rec) {
  write("UpdateMercuryDocItemResult",
        QStringLiteral("UPDATE MERCURY_DOC_ITEM SET   DOC_GUID = ? WHERE (TOV_GUID = ?)AND(DOC_NOM = ?)"),
        {txt(Rec.DocGUID), txt(Rec.TovGUID), val(DocNom)});
}

TDataModSQLite::Table TDataModSQLite::SelectMercuryDocItem(int32_t SelDocNom) {
  return select("SelectMercuryDocItem", QStringLiteral("SELECT * FROM MERCURY_DOC_ITEM WHERE (DOC_NOM = ?) "),
                {val(SelDocNom)});
}

void TDataModSQLite::UpdateMercuryMera(const QString& MeraGUID, const QString& MeraName) {
  write("UpdateMercuryMera", QStringLiteral("REPLACE INTO MERCURY_MERA ( MERA_GUID,  MERA_NAME  ) VALUES ( ?, ? ) "),
        {txt(MeraGUID), txt(MeraName)});
}

void TDataModSQLite::UpdateMercuryEnt(const QString& EntGUID, const QString& EntName) {
  write("UpdateMercuryEnt", QStringLiteral("REPLACE INTO MERCURY_ENT ( ENT_GUID,  ENT_NAME  ) VALUES ( ?, ? ) "),
        {txt(EntGUID), txt(EntName)});
}

void TDataModSQLite::DeleteMercuryRegion(const QString& RecID) {
  write("DeleteMercuryRegion", QStringLiteral("DELETE FROM MERCURY_REGION WHERE REQ_REGION_ID = ?"), {txt(RecID)});
}

void TDataModSQLite::InsertMercuryRegion(const QString& RecID, const QString& CondGUID) {
  write("InsertMercuryRegion",
        QStringLiteral("INSERT INTO MERCURY_REGION ( REQ_REGION_ID,   COND_GUID ) VALUES ( ?, ? ) "),
        {txt(RecID), txt(CondGUID)});
}

TDataModSQLite::Table TDataModSQLite::SelectMercuryRegion(const QString& RecID) {
  return select("SelectMercuryRegion", QStringLiteral("SELECT * FROM MERCURY_REGION WHERE (REQ_REGION_ID = ?) "),
                {txt(RecID)});
}

}  // namespace lmw

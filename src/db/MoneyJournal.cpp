// The money journal (BALANS), the planned payments (BALANS_FT) and the
// promised payment dates and notes of counterparties (PAYDAT, PAYPRIM).
#include "base/Globals.h"
#include "db/ColumnConv.h"
#include "db/QueryWalk.h"
#include "db/dm/Money.h"
#include "model/clients/RecGrupDolg.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

namespace {

// The 17 columns after the id, named without the table prefix. N is
// written from n and never read: a row read back gets n = its id.
const std::vector<DocColumn<TAccountRec>>& balansColumns() {
  using R = TAccountRec;
  using C = DocConv;
  static const std::vector<DocColumn<R>> cols = {
      LMW_DMY("DAT"),
      LMW_NUM("KODI", C::Int, KodI, setKodI),
      LMW_NUM("KODP", C::Int, KodP, setKodP),
      LMW_TXT("NAMEI", 30, NameI, setNameI),
      LMW_TXT("NAMEP", 30, NameP, setNameP),
      LMW_TXT("COMENT", 100, Coment, setComent),
      LMW_NUM("SUM", C::Real, Sum, setSum),
      LMW_NUM("DOCKOD", C::Byte, DocKod, setDocKod),
      LMW_NUM("DNOM", C::Int, DNom, setDNom),
      LMW_NUM("SUMB", C::Real, SumB, setSumB),
      LMW_NUM("CODEB", C::Byte, CodeB, setCodeB),
      DocColumn<R>{"N", C::Int, 0, [](const R& r) { return double(r.n()); }, [](R&, double) {}, nullptr, nullptr},
      LMW_NUM("DOCNOM", C::Int, DocNom, setDocNom),
      LMW_NUM("OPER", C::Byte, oper, setOper),
      LMW_NUM("S_TIME", C::Stamp, s_time, setS_time),
      LMW_NUM("ORG_CODE", C::Byte, org_code, setOrg_code),
      LMW_TXT("COMENT2", 10, Coment2, setComent2),
  };
  return cols;
}

struct MoneyTable {
  const char* table;      // BALANS
  const char* prefix;     // BALANS_
  const char* generator;  // BALANS_GEN
};
constexpr MoneyTable kBalans{"BALANS", "BALANS_", "BALANS_GEN"};
constexpr MoneyTable kBalansFt{"BALANS_FT", "BALANS_FT_", "BALANS_FT_GEN"};

void moneyJournalReadRow(const fb::Query& Q, TAccountRec& Rec, const QString& prefix) {
  Rec.setN_(0);
  for (const auto& c : balansColumns()) takeColumn(c, Rec, Q, prefix + QLatin1String(c.name));
  Rec.setN(Q.asInt(prefix + QStringLiteral("ID")));
  Rec.clearSplit();
}

// fixedId > 0 inserts under that identifier instead of drawing one.
int32_t insertRow(TDmMoney& dm, const char* method, const MoneyTable& t, const TAccountRec& Rec, bool FlagCommit,
                  int64_t fixedId = 0) {
  // An insert that fails gives 0, never the id it drew.
  return dm.guarded(method, int32_t(0), [&]() -> int32_t {
    dm.ConnectDB();
    const int64_t id = fixedId > 0 ? fixedId : dm.nextGenValue(dm.QueryLoad3, QLatin1String(t.generator));
    if (id <= 0) return 0;
    fb::Query& q = dm.QuerySave;
    TDataModCore::resetQuery(q);
    QStringList names{QLatin1String(t.prefix) + QStringLiteral("ID")}, params{QString::number(id)};
    for (const auto& c : balansColumns()) {
      names << QLatin1String(t.prefix) + QLatin1String(c.name);
      params << QStringLiteral(":BALANS_") + QLatin1String(c.name);
    }
    q.addLine(QStringLiteral("INSERT INTO %1 ( ").arg(QLatin1String(t.table)) + names.join(QStringLiteral(", ")) +
              QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( ") + params.join(QStringLiteral(", ")) + QStringLiteral(" ) ;"));
    TDmMoney::BalansToParams(Rec, q);
    q.execute();
    if (FlagCommit) dm.TransW.commit();
    return static_cast<int32_t>(id);
  });
}

void updateRows(TDmMoney& dm, const char* method, const MoneyTable& t, const QString& keyColumn,
                const TAccountRec& Rec, bool FlagCommit) {
  dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QuerySave;
    TDataModCore::resetQuery(q);
    QStringList sets;
    for (const auto& c : balansColumns())
      sets << QStringLiteral(" %1%2 = :BALANS_%2").arg(QLatin1String(t.prefix), QLatin1String(c.name));
    q.addLine(QStringLiteral("UPDATE %1 SET ").arg(QLatin1String(t.table)) + sets.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral(" WHERE (%1 = %2) ;").arg(keyColumn).arg(Rec.n()));
    TDmMoney::BalansToParams(Rec, q);
    q.execute();
    if (FlagCommit) dm.TransW.commit();
  });
}

void deleteRows(TDmMoney& dm, const char* method, const QString& sql) {
  dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    TDataModCore::resetQuery(dm.QuerySave);
    dm.QuerySave.addLine(sql);
    dm.QuerySave.execute();
    dm.TransW.commit();
  });
}

fb::Query* allRows(TDmMoney& dm, const char* method, fb::Query& q, const char* sql) {
  return dm.guarded<fb::Query*>(method, nullptr, [&] {
    dm.ConnectDB();
    TDataModCore::resetQuery(q);
    q.addLine(QLatin1String(sql));
    return &q;
  });
}

}  // namespace

void TDmMoney::BalansToParams(const TAccountRec& Rec, fb::Query& Q) {
  for (const auto& c : balansColumns()) putColumn(c, Rec, Q, QStringLiteral("BALANS_") + QLatin1String(c.name));
}

int32_t TDmMoney::InsertBalans(const TAccountRec& Rec, bool FlagCommit) {
  return insertRow(*this, "InsertBalans", kBalans, Rec, FlagCommit);
}
int32_t TDmMoney::InsertBalansFt(const TAccountRec& Rec, bool FlagCommit) {
  return insertRow(*this, "InsertBalansFt", kBalansFt, Rec, FlagCommit);
}
void TDmMoney::UpdateBalansFromID(const TAccountRec& Rec, bool FlagCommit) {
  updateRows(*this, "UpdateBalansFromID", kBalans, QStringLiteral("BALANS_ID"), Rec, FlagCommit);
}
void TDmMoney::UpdateBalansFtFromID(const TAccountRec& Rec, bool FlagCommit) {
  updateRows(*this, "UpdateBalansFtFromID", kBalansFt, QStringLiteral("BALANS_FT_ID"), Rec, FlagCommit);
}
void TDmMoney::UpdateBalans(const TAccountRec& Rec, bool FlagCommit) {
  updateRows(*this, "UpdateBalans", kBalans, QStringLiteral("BALANS_N"), Rec, FlagCommit);
}
void TDmMoney::DeleteBalansFromID(int32_t ID) {
  deleteRows(*this, "DeleteBalansFromID", QStringLiteral("DELETE FROM BALANS WHERE (BALANS_ID = %1) ;").arg(ID));
}
void TDmMoney::DeleteBalansFtFromID(int32_t ID) {
  deleteRows(*this, "DeleteBalansFtFromID", QStringLiteral("DELETE FROM BALANS_FT WHERE (BALANS_FT_ID = %1) ;").arg(ID));
}
void TDmMoney::DeleteBalans(int32_t n) {
  deleteRows(*this, "DeleteBalans", QStringLiteral("DELETE FROM BALANS WHERE (BALANS_N = %1) ;").arg(n));
}

void TDmMoney::DeleteBalansDocPayNkl(int32_t DocNom, TDateTime DocDate, int32_t KlCode, double DocSum) {
  guardedVoid("DeleteBalansDocPayNkl", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    // Two equal payments are two payments: cancelling one leaves the other.
    q.addLine(QStringLiteral("DELETE FROM BALANS WHERE BALANS_ID = (SELECT MAX(BALANS_ID) FROM BALANS "));
    q.addLine(QStringLiteral("WHERE (BALANS_DNOM = %1)AND(BALANS_DOCKOD = 2)AND(BALANS_DAT = :_DAT)").arg(DocNom));
    q.addLine(QStringLiteral("AND(BALANS_KODI = %1)AND(BALANS_KODP = %2)AND(BALANS_SUM = :_SUM)) ;")
                  .arg(KlCode)
                  .arg(globals().DefShMoney));
    q.setDate(QStringLiteral("_DAT"), DocDate);
    q.setDouble(QStringLiteral("_SUM"), DocSum);
    q.execute();
    TransW.commit();
  });
}

fb::Query* TDmMoney::SelectBalansAll() {
  return allRows(*this, "SelectBalansAll", QueryLoad10, "SELECT * FROM BALANS b ");
}
fb::Query* TDmMoney::SelectBalansFtAllNoBuf() {
  return allRows(*this, "SelectBalansFtAllNoBuf", QueryLoad9, "SELECT * FROM BALANS_FT b ");
}

double TDmMoney::SelectBalansFtDocPlanPay(int32_t DocN, int32_t CodeKl) {
  fb::Query& q = QueryLoad9;
  double s = 0;
  // Connects like the other readers; a failure gives 0.
  guardedVoid("SelectBalansFtDocPlanPay", [&] {
    ConnectDB();
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT SUM(BALANS_FT_SUM) AS S FROM BALANS_FT WHERE (BALANS_FT_DNOM = %1)AND("
                             "BALANS_FT_KODP = %2) ;")
                  .arg(DocN)
                  .arg(CodeKl));
    q.open();
    s = q.eof() || q.isNull(QStringLiteral("S")) ? 0.0 : q.asDouble(QStringLiteral("S"));
    q.close(true);
  }, &q);
  return s;
}

void TDmMoney::SelectBalansFtDocPlanPayRec(int32_t DocN, int32_t CodeKl, TAccountRec& Rec) {
  Rec.setN(0);
  fb::Query& q = QueryLoad9;
  // Connects like the other readers; a failure leaves the record empty.
  guardedVoid("SelectBalansFtDocPlanPayRec", [&] {
    ConnectDB();
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM BALANS_FT WHERE (BALANS_FT_DNOM = %1)AND(BALANS_FT_KODP = %2) ;")
                  .arg(DocN)
                  .arg(CodeKl));
    q.open();
    if (!q.eof()) FieldsToBalansFt(q, Rec);
    q.close(true);
  }, &q);
}

void TDmMoney::FieldsToBalans(const fb::Query& Q, TAccountRec& Rec) { moneyJournalReadRow(Q, Rec, QStringLiteral("BALANS_")); }
void TDmMoney::FieldsToBalansFt(const fb::Query& Q, TAccountRec& Rec) { moneyJournalReadRow(Q, Rec, QStringLiteral("BALANS_FT_")); }

// ---- payment promises ----

void TDmMoney::SelectPayDat(std::map<QString, TRecDatPay>& L) {
  guardedVoid("SelectPayDat", [&] {
    ConnectDB();
    resetQuery(QueryLoad);
    QueryLoad.addLine(QStringLiteral("SELECT * FROM PAYDAT ;"));
    QueryLoad.open();
    for (; !QueryLoad.eof(); QueryLoad.next())
      L.emplace(QString::number(QueryLoad.asInt(QStringLiteral("PAYDAT_KOD"))),
                TRecDatPay::Create01(QueryLoad.asDateTime(QStringLiteral("PAYDAT_DAT"))));
  });
  finishRead(QueryLoad);
}

void TDmMoney::SelectPayPrim(std::map<QString, TRecPrimPay>& L) {
  guardedVoid("SelectPayPrim", [&] {
    ConnectDB();
    resetQuery(QueryLoad);
    QueryLoad.addLine(QStringLiteral("SELECT * FROM PAYPRIM ;"));
    QueryLoad.open();
    for (; !QueryLoad.eof(); QueryLoad.next())
      L.emplace(QString::number(QueryLoad.asInt(QStringLiteral("PAYPRIM_KOD"))),
                TRecPrimPay::Create01(QueryLoad.asText(QStringLiteral("PAYPRIM_PRIM")).left(255)));
  });
  finishRead(QueryLoad);
}

namespace {
bool upsertPromise(TDmMoney& dm, const char* method, const char* table, const char* column,
                   const std::function<void(fb::Query&)>& bind, int32_t CodeKl) {
  return dm.guardedWrite(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QuerySave;
    TDataModCore::resetQuery(q);
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( %1_KOD, %1_%2 ) VALUES ( :_KOD, :_%2 ) MATCHING ( %1_KOD ) ;")
                  .arg(QLatin1String(table), QLatin1String(column)));
    q.setInt(QStringLiteral("_KOD"), CodeKl);
    bind(q);
    q.execute();
    dm.TransW.commit();
  }, &dm.QuerySave);  // a refused write ends its transaction, no old snapshot stays
}

bool deletePromise(TDmMoney& dm, const char* method, const char* table, int32_t CodeKl) {
  return dm.guardedWrite(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QuerySave;
    TDataModCore::resetQuery(q);
    q.addLine(QStringLiteral("DELETE FROM %1 WHERE (%1_KOD = :_KOD) ;").arg(QLatin1String(table)));
    q.setInt(QStringLiteral("_KOD"), CodeKl);
    q.execute();
    dm.TransW.commit();
  }, &dm.QuerySave);
}
}  // namespace

bool TDmMoney::UpdatePayDat(int32_t CodeKl, TDateTime PayDat) {
  return upsertPromise(
      *this, "UpdatePayDat", "PAYDAT", "DAT", [&](fb::Query& q) { q.setDate(QStringLiteral("_DAT"), PayDat); }, CodeKl);
}
bool TDmMoney::DeletePayDat(int32_t CodeKl) { return deletePromise(*this, "DeletePayDat", "PAYDAT", CodeKl); }
bool TDmMoney::UpdatePayPrim(int32_t CodeKl, const QString& PayPrim) {
  return upsertPromise(
      *this, "UpdatePayPrim", "PAYPRIM", "PRIM", [&](fb::Query& q) { q.setText(QStringLiteral("_PRIM"), PayPrim); },
      CodeKl);
}
bool TDmMoney::DeletePayPrim(int32_t CodeKl) { return deletePromise(*this, "DeletePayPrim", "PAYPRIM", CodeKl); }

// Money journal windows: the restoration of a deleted row keeps its number.
bool TDmMoney::InsertBalansWithID(const TAccountRec& Rec, bool Ft) {
  if (Rec.n() <= 0) return false;
  return insertRow(*this, "InsertBalansWithID", Ft ? kBalansFt : kBalans, Rec, true, Rec.n()) == Rec.n();
}

}  // namespace lmw

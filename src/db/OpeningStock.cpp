// The opening stock: batches and quantities at the start of the accounting
// period (INIT_BAZA, INIT_KCC), with the goods batches' columns, and its
// copy from the opening-stock files of a file-mode store.
#include "base/Globals.h"
#include "base/Rounding.h"
#include "db/BazColumns.h"
#include "db/QueryWalk.h"
#include "db/dm/Goods.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Error.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

bool TDmGoods::DeleteInitBaza() {
  // The copy and the emptying stand or fall together: a failure part-way
  // must neither lose the old stock nor leave it under the new one.
  CommitW();
  const bool ok = guardedVoid("DeleteInitBaza", [&] {
    ConnectDB();
    for (const char* sql : {"DELETE FROM INIT_BAZA_OLD ;", "INSERT INTO INIT_BAZA_OLD SELECT * FROM INIT_BAZA ;",
                            "INSERT INTO INIT_KCC_OLD SELECT * FROM INIT_KCC ;", "DELETE FROM INIT_BAZA ;"}) {
      resetQuery(QuerySave);
      QuerySave.addLine(QLatin1String(sql));
      QuerySave.execute();
    }
    TransW.commit();
  });
  if (!ok) RollBackW();
  return ok;
}

int32_t TDmGoods::InsertInitBaza(const Baz& RecBz, bool FlagCommit) {
  return insertBatchRow(*this, "InsertInitBaza", QStringLiteral("INIT_BAZA"), QStringLiteral("INIT_BAZA_GEN"), RecBz,
                        FlagCommit);
}

bool TDmGoods::InsertInitKcc(int32_t NewID, int32_t H, const Kcc& RecKcc, bool FlagCommit) {
  return guardedVoid("InsertInitKcc", [&] {
    ConnectDB();
    fb::Query& q = cachedQuery(TransW, QStringLiteral("INSERT INTO INIT_KCC ( INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL, "
                                                      "INIT_KCC_R_KOL ) VALUES ( :INIT_KCC_ID, :INIT_KCC_H, "
                                                      ":INIT_KCC_KOL, :INIT_KCC_R_KOL ) ;"));
    q.setInt(QStringLiteral("INIT_KCC_ID"), NewID);
    q.setInt(QStringLiteral("INIT_KCC_H"), H);
    q.setText(QStringLiteral("INIT_KCC_KOL"), decimalText(RecKcc.kol()));
    q.setText(QStringLiteral("INIT_KCC_R_KOL"), decimalText(RecKcc.r_kol()));
    q.execute();
    if (FlagCommit) TransW.commit();
  });
}

Baz TDmGoods::FieldsToInitBaz(const fb::Query& Q) { return bazFromFields(Q, QStringLiteral("INIT_BAZA_")); }

void TDmGoods::SelectInitBaza(std::vector<TBzElem>& L) {
  guardedVoid("SelectInitBaza", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM INIT_BAZA ;"));
    q.open();
    for (; !q.eof(); q.next())
      L.push_back(TBzElem::Create01(FieldsToInitBaz(q), 0, q.asInt(QStringLiteral("INIT_BAZA_ID")), 0));
  });
  finishRead(QueryLoad2);
}

void TDmGoods::SelectInitBazaWithKol(std::vector<TBzElem>& L, int32_t H) {
  guardedVoid("SelectInitBazaWithKol", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM INIT_BAZA b, INIT_KCC k WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID)"));
    if (H != -1) q.addLine(QStringLiteral("AND(k.INIT_KCC_H = %1)").arg(H));
    q.open();
    for (; !q.eof(); q.next()) {
      Baz b = FieldsToInitBaz(q);
      b.setKl(q.asDouble(QStringLiteral("INIT_KCC_KOL")));
      L.push_back(TBzElem::Create01(b, 0, q.asInt(QStringLiteral("INIT_BAZA_ID")), q.asInt(QStringLiteral("INIT_KCC_H"))));
    }
  });
  finishRead(QueryLoad2);
}

namespace {
const char* const kValueSums =
    "SELECT SUM( CAST(b.INIT_BAZA_P_C AS DOUBLE PRECISION) * CAST(k.INIT_KCC_KOL AS DOUBLE PRECISION) ) AS PSUM, "
    "       SUM( CAST(b.INIT_BAZA_Z_C AS DOUBLE PRECISION) * CAST(k.INIT_KCC_KOL AS DOUBLE PRECISION) ) AS ZSUM ";
}

void TDmGoods::GetSumInitBaza(int32_t H, double& ZSum, double& PSum) {
  guardedVoid("GetSumInitBaza", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    q.addLine(QLatin1String(kValueSums));
    q.addLine(QStringLiteral("FROM INIT_BAZA b, INIT_KCC k WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID)AND(k.INIT_KCC_H = %1)")
                  .arg(H));
    q.open();
    if (!q.eof()) {
      const double z = StoreReal48(q.asDouble(QStringLiteral("ZSUM")));
      const double p = StoreReal48(q.asDouble(QStringLiteral("PSUM")));
      ZSum = z;
      PSum = p;
    }
  });
  finishRead(QueryLoad2);
}

TDmGoods::TRecInitSum TDmGoods::GetInitBazaSum(int32_t Model, int32_t Pst, int32_t Sek, int32_t H, int32_t Size,
                                               double CenZ, double CenU, TDateTime DatPr) {
  TRecInitSum r;
  guardedVoid("GetInitBazaSum", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    q.addLine(QLatin1String(kValueSums).trimmed() + QStringLiteral(", "));
    q.addLine(QStringLiteral("       SUM( CAST(k.INIT_KCC_R_KOL AS DOUBLE PRECISION) ) AS RKOL, "));
    q.addLine(QStringLiteral("       SUM( CAST(k.INIT_KCC_KOL AS DOUBLE PRECISION) ) AS KOL "));
    q.addLine(QStringLiteral("FROM INIT_BAZA b, INIT_KCC k WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID)"));
    if (H != -1) q.addLine(QStringLiteral("AND(k.INIT_KCC_H = %1)").arg(H));
    if (Model != -1) q.addLine(QStringLiteral("AND(b.INIT_BAZA_MODEL = %1)").arg(Model));
    if (Pst != -1) q.addLine(QStringLiteral("AND(b.INIT_BAZA_PS = %1)").arg(Pst));
    if (Sek != -1) q.addLine(QStringLiteral("AND(b.INIT_BAZA_SEK = %1)").arg(Sek));
    if (Size != 0) q.addLine(QStringLiteral("AND(b.INIT_BAZA_SIZE_CODE = %1)").arg(Size));
    // Prices are bound: a text of the number would follow the locale.
    if (CenZ >= 0) q.addLine(QStringLiteral("AND(b.INIT_BAZA_Z_C = :_CENZ)"));
    if (CenU >= 0) q.addLine(QStringLiteral("AND(b.INIT_BAZA_P_C = :_CENU)"));
    if (DatPr > 0) q.addLine(QStringLiteral("AND(b.INIT_BAZA_DT_PR = :_DATPR)"));
    if (CenZ >= 0) q.setDouble(QStringLiteral("_CENZ"), CenZ);
    if (CenU >= 0) q.setDouble(QStringLiteral("_CENU"), CenU);
    if (DatPr > 0) q.setDate(QStringLiteral("_DATPR"), DatPr);
    q.open();
    if (!q.eof()) {
      r.SumKol = q.asDouble(QStringLiteral("KOL"));
      r.SumRKol = q.asDouble(QStringLiteral("RKOL"));
      r.SumZ = q.asDouble(QStringLiteral("ZSUM"));
      r.SumU = q.asDouble(QStringLiteral("PSUM"));
    }
  });
  finishRead(QueryLoad2);
  return r;
}

double TDmGoods::GetInitBazaKol(int32_t ID, int32_t H) {
  double kol = 0;
  guardedVoid("GetInitBazaKol", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT SUM(INIT_KCC_KOL) AS KOL FROM INIT_KCC WHERE (INIT_KCC_ID = %1)").arg(ID));
    if (H != -1) q.addLine(QStringLiteral("AND(INIT_KCC_H = %1)").arg(H));
    q.open();
    if (!q.eof()) kol = StoreReal48(q.asDouble(QStringLiteral("KOL")));
  });
  finishRead(QueryLoad2);
  return kol;
}

void TDmGoods::UpdateInitBazaLong(const QString& FieldID, int32_t Model, int32_t NewVal) {
  QString column;
  if (FieldID == QLatin1String("s"))
    column = QStringLiteral("INIT_BAZA_S");
  else if (FieldID == QLatin1String("sub_gr"))
    column = QStringLiteral("INIT_BAZA_SUB_GR");
  else
    return;
  guardedVoid("UpdateInitBazaLong", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE INIT_BAZA SET %1 = :NEW_VAL ").arg(column));
    q.addLine(QStringLiteral("WHERE (INIT_BAZA_MODEL = %1) ;").arg(Model));
    q.setInt(QStringLiteral("NEW_VAL"), NewVal);
    q.execute();
    TransW.commit();
  });
}

fb::Query* TDmGoods::SelectInitBazaTovOborot() {
  return guarded<fb::Query*>("SelectInitBazaTovOborot", nullptr, [&] {
    ConnectDB();
    resetQuery(QueryLoad5);
    QueryLoad5.addLine(QStringLiteral("SELECT * FROM INIT_BAZA b, INIT_KCC k WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID)"));
    return &QueryLoad5;
  });
}

bool TDmGoods::MoveInitBaza(const std::function<void(int64_t, int64_t)>& progress) {
  // What an earlier writer left uncommitted is its own, committed first so
  // that a rollback below undoes this copy alone.
  CommitW();
  const int32_t lastSlot = globals().KSMax;
  const bool ok = guardedVoid("MoveInitBaza", [&] {
    ConnectDB();
    fb::Query& del = QuerySave;
    resetQuery(del);
    del.addLine(QStringLiteral("DELETE FROM INIT_BAZA ;"));  // the quantities go by cascade
    del.execute();
    fs::RecordFile goods(fileTable().initbaza.path, Baz::kSize);
    fs::RecordFile stock(fileTable().initb_kc.path, Kcc::kSize);
    goods.open(fs::RecordFile::ReadOnly);
    stock.open(fs::RecordFile::ReadOnly);
    const qint64 count = goods.count();
    const int errorsBefore = errorCount();
    for (qint64 i = 0; i < count; ++i) {
      if (progress) progress(i, count);
      Baz b;
      goods.read(i, b.data());
      const int32_t id = InsertInitBaza(b, false);
      if (id <= 0) throw std::runtime_error("the opening goods could not be stored");
      for (int32_t k = 0; k <= lastSlot; ++k) {
        Kcc kc;
        stock.read(static_cast<qint64>(b.uk()) + k, kc.data());
        if (std::abs(kc.kol()) > 1e-12 || std::abs(kc.r_kol()) > 1e-12) {
          if (!InsertInitKcc(id, k, kc, false)) throw std::runtime_error("the opening stock could not be stored");
        }
      }
    }
    if (errorCount() != errorsBefore) throw std::runtime_error("the opening stock could not be stored");
    TransW.commit();
    if (progress) progress(count, count);
  });
  if (!ok) RollBackW();
  return ok;
}

std::map<int32_t, TDmGoods::TRecInitSum> TDmGoods::GetInitBazaSumByModel(int32_t Pst, int32_t H) {
  std::map<int32_t, TRecInitSum> out;
  guardedVoid("GetInitBazaSumByModel", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT b.INIT_BAZA_MODEL AS MODEL, ") + QLatin1String(kValueSums).mid(7).trimmed() +
              QStringLiteral(", "));
    q.addLine(QStringLiteral("       SUM( CAST(k.INIT_KCC_R_KOL AS DOUBLE PRECISION) ) AS RKOL, "));
    q.addLine(QStringLiteral("       SUM( CAST(k.INIT_KCC_KOL AS DOUBLE PRECISION) ) AS KOL "));
    q.addLine(QStringLiteral("FROM INIT_BAZA b, INIT_KCC k WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID)"));
    if (H != -1) q.addLine(QStringLiteral("AND(k.INIT_KCC_H = %1)").arg(H));
    if (Pst != -1) q.addLine(QStringLiteral("AND(b.INIT_BAZA_PS = %1)").arg(Pst));
    q.addLine(QStringLiteral("GROUP BY b.INIT_BAZA_MODEL"));
    // A failed read gives no sums at all, as the single question gives 0.
    std::map<int32_t, TRecInitSum> got;
    for (q.open(); !q.eof(); q.next()) {
      TRecInitSum& r = got[q.asInt(QStringLiteral("MODEL"))];
      r.SumKol = q.asDouble(QStringLiteral("KOL"));
      r.SumRKol = q.asDouble(QStringLiteral("RKOL"));
      r.SumZ = q.asDouble(QStringLiteral("ZSUM"));
      r.SumU = q.asDouble(QStringLiteral("PSUM"));
    }
    out = std::move(got);
  });
  finishRead(QueryLoad2);
  return out;
}

}  // namespace lmw

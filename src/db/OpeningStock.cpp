// The opening stock of the database (INIT_BAZA, INIT_KCC) and its copy
// from the opening-stock files of a file-mode store.
#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/DocMappers.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/RecordsGoods.h"

namespace lmw {

namespace {
// A failed insert takes the transaction's earlier ones with it.
void executeOrRollBack(fb::Query& q, fb::Transaction& t) {
  try {
    q.execute();
  } catch (const std::exception&) {
    if (t.active()) t.rollback();
    throw;
  }
}
}  // namespace

int32_t TDataMod::InsertInitBaza(const Baz& RecBz, bool FlagCommit) {
  return guarded("InsertInitBaza", int32_t(0), [&]() -> int32_t {
    ConnectDB();
    const int64_t id = nextGenValue(QueryLoad2, QStringLiteral("INIT_BAZA_GEN"));
    if (id <= 0) return 0;
    static const QString text = [] {
      QStringList cols{QStringLiteral("INIT_BAZA_ID")}, params{QStringLiteral(":_ID")};
      for (const auto& c : bazColumns()) {
        cols << QStringLiteral("INIT_BAZA_") + QLatin1String(c.name);
        params << QStringLiteral(":_") + QLatin1String(c.name);
      }
      return QStringLiteral("INSERT INTO INIT_BAZA ( ") + cols.join(QStringLiteral(", ")) +
             QStringLiteral(" )\nVALUES ( ") + params.join(QStringLiteral(", ")) + QStringLiteral(" ) ;");
    }();
    fb::Query& q = cachedQuery(TransW, text);
    q.setInt(QStringLiteral("_ID"), id);
    BazToParams(RecBz, q);
    executeOrRollBack(q, TransW);
    if (FlagCommit) TransW.commit();
    return static_cast<int32_t>(id);
  });
}

bool TDataMod::InsertInitKcc(int32_t NewID, int32_t H, const Kcc& RecKcc, bool FlagCommit) {
  return guardedVoid("InsertInitKcc", [&] {
    ConnectDB();
    fb::Query& q = cachedQuery(TransW, QStringLiteral("INSERT INTO INIT_KCC ( INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL, "
                                                      "INIT_KCC_R_KOL ) VALUES ( :_ID, :_H, :_KOL, :_R_KOL ) ;"));
    q.setInt(QStringLiteral("_ID"), NewID);
    q.setInt(QStringLiteral("_H"), H);
    q.setText(QStringLiteral("_KOL"), decimalText(RecKcc.kol()));
    q.setText(QStringLiteral("_R_KOL"), decimalText(RecKcc.r_kol()));
    executeOrRollBack(q, TransW);
    if (FlagCommit) TransW.commit();
  });
}

bool TDataMod::MoveInitBaza(const std::function<void(int64_t, int64_t)>& progress) {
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

}  // namespace lmw

// Goods model upkeep: the stock test of one model, the models in use, and
// the removal of batches no longer needed.
#include <QSet>
#include <cmath>

#include "db/dm/Goods.h"
#include "platform/sys/Clock.h"

namespace lmw {

// Compares what the documents say with what is stored: opening stock plus receipts minus sales
// against the sum over the batches. With 10 opening, 5 received and 3 sold, DocCount is 12 and
// BazaCount must be 12 too. A failed read also returns true, so the result means something only
// when ok is true.
bool TDmGoods::TestModelChecked(int32_t Model, double& BazaCount, double& DocCount, bool& ok) {
  BazaCount = 0;
  DocCount = 0;
  ok = true;
  // Adds one query's total, with its sign, to the given counter. After the first failure the
  // remaining queries are skipped, and the counters then hold only part of the totals.
  const auto sum = [&](const QStringList& lines, double& into, double sign) {
    if (!ok) return;
    ok = guardedVoid("TestModel", [&] {
      ConnectDB();
      fb::Query& q = QueryLoad2;
      resetQuery(q);
      for (const QString& l : lines) q.addLine(l);
      q.open();
      if (!q.eof()) into += sign * q.asDouble(QStringLiteral("KOL"));
      q.close(true);
    }, &QueryLoad2);
  };
  const QString m = QString::number(Model);
  sum({QStringLiteral("SELECT SUM( CAST(k.INIT_KCC_KOL AS DOUBLE PRECISION) ) AS KOL "),
       QStringLiteral("FROM INIT_BAZA b, INIT_KCC k "),
       QStringLiteral("WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID)AND(b.INIT_BAZA_MODEL = %1)").arg(m)},
      DocCount, 1);
  // Receipts count only with both flags at 1 and a number above zero; the sales below are held to
  // the same test.
  sum({QStringLiteral("SELECT SUM( CAST(t.KOL AS DOUBLE PRECISION) ) AS KOL "), QStringLiteral("FROM PZ z, PT t "),
       QStringLiteral("WHERE (z.PZ_ID = t.ID)AND(t.NN=%1)").arg(m),
       QStringLiteral(" AND (z.PZ_F1 = 1)AND(z.PZ_F2 = 1)AND(z.PZ_N > 0)")},
      DocCount, 1);
  sum({QStringLiteral("SELECT SUM( CAST(t.KOL AS DOUBLE PRECISION) ) AS KOL "), QStringLiteral("FROM NZ z, NT t "),
       QStringLiteral("WHERE (z.NZ_ID = t.ID)AND(t.NN=%1)").arg(m),
       QStringLiteral(" AND (z.NZ_F1 = 1)AND(z.NZ_F2 = 1)AND(z.NZ_N > 0)")},
      DocCount, -1);
  sum({QStringLiteral("SELECT SUM( CAST(k.KCC_KOL AS DOUBLE PRECISION) ) AS KOL "),
       QStringLiteral("FROM BAZA b, KCC k "),
       QStringLiteral("WHERE (b.BAZA_ID = k.KCC_ID)AND(b.BAZA_MODEL = %1)").arg(m)},
      BazaCount, 1);
  // Transfers and revaluations do not change a model's total over all
  // accounts.
  return !ok || std::abs(DocCount - BazaCount) < 0.00001;
}

// Drops ok, so a model whose data could not be read passes as matching. A caller that has to tell
// the two apart needs TestModelChecked.
bool TDmGoods::TestModel(int32_t Model, double& BazaCount, double& DocCount) {
  bool ok = true;
  return TestModelChecked(Model, BazaCount, DocCount, ok);
}

namespace {

// Adds to what L already holds without repeating a code, then sorts the whole list as text, so
// 1000 comes before 200.
void collectModels(TDmGoods& dm, const char* method, QStringList& L, const QStringList& queries,
                   const std::function<void(fb::Query&)>& bind) {
  QSet<QString> have(L.cbegin(), L.cend());
  for (const QString& sql : queries) {
    dm.readRows(method, dm.QueryLoad12, [&](fb::Query& q) {
      q.addLine(sql);
      if (bind) bind(q);
    }, [&](fb::Query& q) {
      // Read by position, since the code column is named differently from query to query.
      const QString code = QString::number(q.asInt(q.fieldName(0)));
      if (!have.contains(code)) {
        have.insert(code);
        L << code;
      }
    });
  }
  L.sort();
}

// The batches that went: the database's procedure keeps a batch that still
// has stock, so a request is not a removal; what is told is what was removed.
int32_t deleteFreeBatches(TDmGoods& dm, const std::vector<int32_t>& ids) {
  int32_t count = 0;
  for (int32_t id : ids) {
    if (!dm.DeleteBaza(id)) continue;
    // The default of -1 stands for a count that could not be read, so such a batch is not reported
    // as removed.
    const int32_t left = dm.readValue("DeleteBaza", dm.QueryLoad12, int32_t(-1), [&](fb::Query& q) {
      q.addLine(QStringLiteral("SELECT COUNT(*) FROM BAZA WHERE BAZA_ID = :_ID ;"));
      q.setInt(QStringLiteral("_ID"), id);
    }, [](fb::Query& q) { return q.asIntAt(0); });
    if (left == 0) ++count;
  }
  return count;
}

}  // namespace

void TDmGoods::LoadAllModel(QStringList& L) {
  collectModels(*this, "LoadAllModel", L,
                {QStringLiteral("SELECT DISTINCT INIT_BAZA_MODEL FROM INIT_BAZA ;"),
                 QStringLiteral("SELECT DISTINCT NN FROM ATL "), QStringLiteral("SELECT DISTINCT NN FROM PT ;"),
                 QStringLiteral("SELECT DISTINCT NN FROM NT ;"), QStringLiteral("SELECT DISTINCT NN FROM VT ;")},
                {});
}

// Counts back whole months from the first day of the current one: on 17 May an MCount of 2 gives 1
// March. Starting from day 1 also avoids month ends that the target month lacks. Zero means from
// kDateTime2000 on.
void TDmGoods::LoadNewModel(QStringList& L, int32_t MCount) {
  TDateTime from = kDateTime2000;
  if (MCount != 0) {
    const QDate today = sys::clock().today();
    from = fromQDate(QDate(today.year(), today.month(), 1).addMonths(-MCount));
  }
  // The tables and the column prefix are given separately because AZ carries the PZ_ prefix in its
  // columns.
  const auto q = [](const char* tables, const char* p) {
    return QStringLiteral("SELECT DISTINCT t.NN FROM %1 WHERE (z.%2ID = t.ID)AND(z.%2DAT >= :_DAT) ")
        .arg(QLatin1String(tables), QLatin1String(p));
  };
  collectModels(*this, "LoadNewModel", L,
                {q("AZ z, ATL t", "PZ_"), q("PZ z, PT t", "PZ_"), q("NZ z, NT t", "NZ_"), q("VZ z, VT t", "VZ_")},
                [&](fb::Query& qq) { qq.setDate(QStringLiteral("_DAT"), from); });
}

// L holds the codes to keep, written as plain decimal numbers the way collectModels writes them.
// An empty L makes each batch a candidate, and then only the procedure's stock rule holds any
// back. The ids are collected before the first deletion because the check after a deletion uses
// QueryLoad12 as well.
int32_t TDmGoods::DelFreePos(const QStringList& L) {
  const QSet<QString> used(L.cbegin(), L.cend());
  std::vector<int32_t> ids;
  readRows("DelFreePos", QueryLoad12, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT BAZA_ID, BAZA_MODEL FROM BAZA ;"));
  }, [&](fb::Query& q) {
    if (!used.contains(QString::number(q.asInt(QStringLiteral("BAZA_MODEL")))))
      ids.push_back(q.asInt(QStringLiteral("BAZA_ID")));
  });
  return deleteFreeBatches(*this, ids);
}

int32_t TDmGoods::DelFreePosNotLast() {
  std::vector<int32_t> models;
  // A read that broke off after some models still goes on with those; only one that brought none
  // ends here.
  if (!readRows("DelFreePosNotLast", QueryLoad12,
                [](fb::Query& q) { q.addLine(QStringLiteral("SELECT DISTINCT BAZA_MODEL FROM BAZA ;")); },
                [&](fb::Query& q) { models.push_back(q.asInt(QStringLiteral("BAZA_MODEL"))); }) &&
      models.empty())
    return 0;
  int32_t count = 0;
  for (int32_t model : models) {
    std::vector<int32_t> free;
    bool first = true;
    // Collects first and deletes after the read, on QueryLoad14, while deleteFreeBatches works
    // with QueryLoad12.
    readRows("DelFreePosNotLast", QueryLoad14, [&](fb::Query& q) {
      q.addLine(QStringLiteral("SELECT b.BAZA_ID, b.BAZA_MODEL, ( SELECT SUM(KCC_KOL) AS KOL FROM KCC WHERE "
                               "(b.BAZA_ID = KCC_ID) ) AS KOL "));
      q.addLine(QStringLiteral("FROM BAZA b "));
      q.addLine(QStringLiteral("WHERE (b.BAZA_MODEL = :_BAZA_MODEL) "));
      q.addLine(QStringLiteral("ORDER BY KOL DESC, b.BAZA_ID DESC "));
      q.setInt(QStringLiteral("_BAZA_MODEL"), model);
    }, [&](fb::Query& q) {
      if (first) {
        first = false;  // the batch with the most stock (of equals the newest) stays
        return;
      }
      // With stocks of 5, 0 and 0, the first batch stays and the other two are tried. A negative
      // stock is not free either, hence the absolute value.
      if (std::fabs(q.asDouble(QStringLiteral("KOL"))) <= 1e-12) free.push_back(q.asInt(QStringLiteral("BAZA_ID")));
    });
    count += deleteFreeBatches(*this, free);
  }
  return count;
}

}  // namespace lmw

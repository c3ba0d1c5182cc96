// The partial deletion over the shared fixture's store against its
// independent reading: the new opening stock and the firm's opening debts
// at the limit, the documents that stay, and the stock check of the store
// before and after the deletion finding the same stock; in file mode and
// on the embedded engine after the store's transfer into it, where the
// database's opening stock equals the opening files the run wrote.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "SqlStoreFixture.h"
#include "reports/ReportsFixture.h"
#include "service/PartialDelete.h"
#include "service/RepBTest.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

// Each document file led by its reserved header 0, as a store has it.
// Documents on both sides of the limit 01.03.24: a receipt, a sale, an
// unposted receipt, a sale marked to stay, a transfer, a revaluation and a
// production act before it; a receipt and a sale after it.
const char* const kDatedStore = R"({
  "whole": true, "ks": 9,
  "opening": [
    {"model": 2001, "ps": 7, "dat_r": 440101, "sek": 1, "z_c": 10, "p_c": 12, "kol": {"1": 5, "2": 1}},
    {"model": 2002, "ps": 8, "dat_r": 440101, "sek": 1, "z_c": 3, "p_c": 4, "kol": {"2": 7}}
  ],
  "init_debts": {"1000": [{"kod": 1001, "sum": 40}, {"kod": 1002, "sum": -5}]},
  "receipts": [
    {"n": 0},
    {"n": 1, "d": 10, "m": 2, "g": 24, "f1": 1, "f2": 1, "h": 1, "k_p": 1002,
     "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 10}]},
    {"n": 2, "d": 11, "m": 2, "g": 24, "f1": 0, "f2": 1, "h": 1, "k_p": 1002,
     "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 99}]},
    {"n": 3, "d": 1, "m": 3, "g": 24, "f1": 1, "f2": 1, "h": 1, "k_p": 1002,
     "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 4}]}
  ],
  "invoices": [
    {"n": 0},
    {"n": 1, "d": 12, "m": 2, "g": 24, "f1": 1, "f2": 1, "h": 1, "kod": 1001,
     "lines": [{"nn": 2001, "pst": 7, "dt_r": 440101, "sek": 1, "cz": 10, "cen": 12, "czg": 12, "kol": 3}]},
    {"n": 2, "d": 13, "m": 2, "g": 24, "f1": 0, "f2": 1, "f3": 1, "h": 2, "kod": 1003,
     "lines": [{"nn": 2002, "pst": 8, "dt_r": 440101, "sek": 1, "cz": 3, "cen": 4, "czg": 4, "kol": 2}]},
    {"n": 3, "d": 2, "m": 3, "g": 24, "f1": 1, "f2": 1, "h": 1, "kod": 1001,
     "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "czg": 6, "kol": 1}]}
  ],
  "transfers": [
    {"n": 0},
    {"n": 1, "d": 14, "m": 2, "g": 24, "f1": 1, "f2": 1, "hi": 1, "hp": 3,
     "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "sek_n": 2, "cz": 5, "cen": 6, "czg": 6.5, "kol": 4}]}
  ],
  "revaluations": [
    {"n": 0},
    {"n": 1, "d": 15, "m": 2, "g": 24, "f1": 1, "f2": 1, "h": 2, "k_p": 1004,
     "lines": [{"nn": 2002, "pst": 8, "dt_r": 440101, "sek": 1, "cz": 3, "cen": 4, "czg": 3, "sum": 5, "kol": 7}]}
  ],
  "works": [
    {"n": 0},
    {"n": 1, "d": 16, "m": 2, "g": 24, "f1": 1, "f2": 1, "hi": 1, "hp": 1,
     "product": {"nn": 2004, "pst": 0, "dt_r": 440301, "sek": 1, "cz": 1, "cen": 2, "kol": 3},
     "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 1}]}
  ]
})";

QJsonObject oracle(const QString& desc, const char* mode) {
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("surgery.py"), desc, "1", "3", "24", mode}))
      .object();
}

// The opening stock of the two files as the oracle writes it.
QJsonArray openingOf(const QString& bazaPath, const QString& kccPath) {
  TypedFile<Baz> b(bazaPath);
  TypedFile<Kcc> k(kccPath);
  b.open();
  k.open();
  std::vector<QJsonObject> rows;
  for (qint64 i = 0; i < b.count(); ++i) {
    const Baz c = b.read(i);
    for (int sh = 0; sh <= 9; ++sh) {
      const double kol = k.read(c.uk() + sh).kol();
      if (kol == 0) continue;
      QJsonObject o;
      o["nn"] = c.model();
      o["ps"] = c.ps();
      o["dat"] = c.dat_r();
      o["sek"] = c.sek();
      o["zc"] = c.z_c();
      o["uc"] = c.p_c();
      o["sh"] = sh;
      o["kol"] = std::round(kol * 1000) / 1000;
      rows.push_back(o);
    }
  }
  auto key = [](const QJsonObject& o) {
    return std::tuple(o["nn"].toDouble(), o["ps"].toInt(), o["dat"].toInt(), o["sek"].toInt(), o["zc"].toDouble(),
                      o["uc"].toDouble(), o["sh"].toInt());
  };
  std::sort(rows.begin(), rows.end(), [&](const QJsonObject& a, const QJsonObject& c) { return key(a) < key(c); });
  QJsonArray out;
  for (const QJsonObject& o : rows) out.append(o);
  return out;
}

template <class Head>
QJsonArray keptOf(const StoreFile& f) {
  TypedFile<Head> z(f);
  z.open();
  QJsonArray out;
  for (qint64 i = 1; i < z.count(); ++i) out.append(z.read(i).n());
  return out;
}

QJsonObject debtsOf() {
  TypedFile<TInitOst> f(fileTable().initost);
  f.open();
  QJsonObject out;
  for (qint64 i = 0; i < f.count(); ++i) out[QString::number(f.read(i).Kod())] = std::round(f.read(i).SumOstR() * 100) / 100;
  return out;
}

// The stock the check computes, by batch and account (the deletion must
// not change it).
QString checkedStock() {
  TRepBTestCore m;
  RunStockCheck(m);
  std::map<QString, double> sum;
  for (const TRecTest* r : m.ordered())
    sum[QString("%1/%2/%3/%4/%5").arg(r->nn).arg(r->ps).arg(r->sek).arg(r->zc).arg(r->Sh)] += r->kol1;
  QStringList out;
  for (const auto& [k, v] : sum)
    if (std::abs(v) > 1e-9) out << k + "=" + QString::number(v);
  return out.join(' ');
}

QString asJson(const QJsonValue& v) {
  return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

QString writeDatedStore(const QTemporaryDir& dir) {
  const QString path = dir.filePath("store.json");
  test::writeFile(path, QByteArray(kDatedStore));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, path});
  return path;
}

void runPartial() {
  TSelDelDocCore core;
  core.EndDat = fromQDate(QDate(2024, 3, 1));
  FlatStoreLockerIfFree lock(FlatLockWrite);
  core.Work02();
}

TEST(PartialDeleteFixture, TheFileStoreAgreesWithTheFixture) {
  test::StoreFolder folder(9);
  QTemporaryDir dir;
  const QString desc = writeDatedStore(dir);
  const QJsonObject want = oracle(desc, "file");
  const auto stockBefore = checkedStock();
  runPartial();
  const FileTable& ft = fileTable();
  EXPECT_EQ(asJson(openingOf(ft.initbaza.path, ft.initb_kc.path)), asJson(want["opening"]));
  EXPECT_EQ(asJson(debtsOf()), asJson(want["debts"]));
  const QJsonObject kept = want["kept"].toObject();
  EXPECT_EQ(asJson(keptOf<Prihod_1>(ft.pz_a)), asJson(kept["receipts"]));
  EXPECT_EQ(asJson(keptOf<Naklad_1>(ft.nz_a)), asJson(kept["invoices"]));
  EXPECT_EQ(asJson(keptOf<Vdok_1>(ft.vz_a)), asJson(kept["transfers"]));
  EXPECT_EQ(asJson(keptOf<Prihod_1>(ft.az_a)), asJson(kept["revaluations"]));
  EXPECT_EQ(asJson(keptOf<Work_1>(ft.wz_a)), asJson(kept["works"]));
  EXPECT_EQ(checkedStock().toStdString(), stockBefore.toStdString());
}

using PartialDeleteFixtureSql = svctest::SqlStoreFixture<9>;

TEST_F(PartialDeleteFixtureSql, TheDatabaseAgreesWithTheFixtureAndWithItsOpeningFiles) {
  QTemporaryDir dir;
  const QString desc = writeDatedStore(dir);
  const QString memo = transferStore();
  ASSERT_FALSE(memo.contains("Ошибок")) << memo.toStdString();
  const QJsonObject want = oracle(desc, "sql");
  const auto stockBefore = checkedStock();
  runPartial();
  const FileTable& ft = fileTable();
  EXPECT_EQ(asJson(openingOf(ft.initbaza.path, ft.initb_kc.path)), asJson(want["opening"]));
  // The database's opening stock, row by row, is the files'.
  const QJsonArray files = openingOf(ft.initbaza.path, ft.initb_kc.path);
  QStringList fromFiles;
  for (const QJsonValue& v : files)
    fromFiles << QString("%1/%2=%3").arg(v["nn"].toDouble()).arg(v["sh"].toInt()).arg(v["kol"].toDouble());
  fromFiles.sort();
  EXPECT_EQ(scalar("SELECT LIST(T, ',') FROM (SELECT CAST(b.INIT_BAZA_MODEL AS INTEGER) || '/' || k.INIT_KCC_H || '=' "
                   "|| CAST(k.INIT_KCC_KOL AS INTEGER) AS T FROM INIT_BAZA b JOIN INIT_KCC k ON k.INIT_KCC_ID = "
                   "b.INIT_BAZA_ID ORDER BY 1)"),
            fromFiles.join(','));
  const QJsonObject kept = want["kept"].toObject();
  const auto numbers = [&](const char* table, const char* prefix) {
    return scalar(QString("SELECT LIST(N, ',') FROM (SELECT %1N AS N FROM %2 ORDER BY %1N)").arg(prefix, table));
  };
  const auto listOf = [](const QJsonValue& v) {
    QStringList s;
    for (const QJsonValue& n : v.toArray()) s << QString::number(n.toInt());
    return s.join(",");
  };
  EXPECT_EQ(numbers("PZ", "PZ_"), listOf(kept["receipts"]));
  EXPECT_EQ(numbers("NZ", "NZ_"), listOf(kept["invoices"]));  // the marked sale goes here
  EXPECT_EQ(numbers("VZ", "VZ_"), listOf(kept["transfers"]));
  EXPECT_EQ(numbers("AZ", "PZ_"), listOf(kept["revaluations"]));
  EXPECT_EQ(checkedStock().toStdString(), stockBefore.toStdString());
}

}  // namespace
}  // namespace lmw

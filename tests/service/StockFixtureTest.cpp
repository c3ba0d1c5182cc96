// The stock check against the shared fixture's independent reading of the
// same store: every document kind, a sale before any receipt, a transfer to
// another section and price, a revaluation, a production act, a reserving
// invoice that is not posted and duplicate opening cards; in file mode and
// on the embedded engine after the store's transfer into it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "SqlStoreFixture.h"
#include "reports/ReportsFixture.h"
#include "service/RepBTest.h"

namespace lmw {
namespace {

// Builds one store from a JSON description and has two independent readings of it agree: the stock
// check's positions and the output of reference.py. Each test writes the store, runs the check,
// and compares both results as sorted, rounded JSON. The database test also transfers the files
// into the engine before the check. The description is shared by the script that makes the files
// and the one that makes the expected result, so a change to it reaches both sides.
const char* const kStore = R"({
  "whole": true, "ks": 9,
  "opening": [
    {"model": 2001, "ps": 7, "dat_r": 440101, "sek": 1, "z_c": 10, "p_c": 12, "kol": {"1": 5, "2": 1}, "r_kol": {"1": 1}},
    {"model": 2001, "ps": 7, "dat_r": 440101, "sek": 1, "z_c": 10, "p_c": 12, "kol": {"1": 4, "3": 2}},
    {"model": 2002, "ps": 8, "dat_r": 440101, "sek": 1, "z_c": 3, "p_c": 4, "kol": {"2": 7}}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 2}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "lines": [{"nn": 2001, "pst": 7, "dt_r": 440101, "sek": 1, "cz": 10, "cen": 12, "kol": 3}]},
    {"n": 3, "f1": 0, "f2": 1, "f3": 1, "h": 2, "lines": [{"nn": 2002, "pst": 8, "dt_r": 440101, "sek": 1, "cz": 3, "cen": 4, "kol": 2}]},
    {"n": -4, "f1": 1, "f2": 1, "h": 1, "lines": [{"nn": 2001, "pst": 7, "dt_r": 440101, "sek": 1, "cz": 10, "cen": 12, "kol": 50}]}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 10}]},
    {"n": 2, "f1": 0, "f2": 1, "h": 1, "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 99}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 3, "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "sek_n": 2, "cz": 5, "cen": 6, "czg": 6.5, "kol": 4}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 2, "lines": [{"nn": 2002, "pst": 8, "dt_r": 440101, "sek": 1, "cz": 3, "cen": 4, "czg": 3, "sum": 5, "kol": 7}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "product": {"nn": 2004, "pst": 0, "dt_r": 440301, "sek": 1, "cz": 1, "cen": 2, "kol": 3},
     "lines": [{"nn": 2003, "pst": 9, "dt_r": 440201, "sek": 1, "cz": 5, "cen": 6, "kol": 1}]}
  ],
  "stock": [
    {"model": 2001, "ps": 7, "dat_r": 440101, "sek": 1, "z_c": 10, "p_c": 12, "kol": {"1": 2, "2": 1}},
    {"model": 2003, "ps": 9, "dat_r": 440201, "sek": 1, "z_c": 5, "p_c": 6, "kol": {"1": 3}},
    {"model": 2003, "ps": 9, "dat_r": 440201, "sek": 2, "z_c": 5, "p_c": 6.5, "kol": {"3": 4}},
    {"model": 2002, "ps": 8, "dat_r": 440101, "sek": 1, "z_c": 3, "p_c": 5, "kol": {"2": 6}},
    {"model": 900, "ps": 0, "dat_r": 440101, "sek": 0, "z_c": 0, "p_c": 0, "kol": {"0": 1}}
  ]
})";

// The program's positions in the reference's form, in the same order.
QJsonArray positions(const TRepBTestCore& m) {
  // Collected in a vector first because the rows need sorting before they go into the array.
  std::vector<QJsonObject> rows;
  for (const TRecTest* r : m.ordered()) {
    QJsonObject o;
    o["nn"] = r->nn;
    o["ps"] = r->ps;
    o["dat"] = r->dat;
    o["sek"] = r->sek;
    o["zc"] = r->zc;
    o["uc"] = r->uc;
    o["sh"] = r->Sh;
    // Rounding to three places removes the noise of summed doubles, which would show in the JSON
    // text: 0.1 + 0.2 prints as 0.30000000000000004 but rounds to 0.3.
    o["turn"] = std::round(r->kol1 * 1000) / 1000;
    o["r_turn"] = std::round(r->r_kol1 * 1000) / 1000;
    o["cur"] = std::round(r->kol2 * 1000) / 1000;
    rows.push_back(o);
  }
  // The whole batch identity plus the account, compared left to right: 2003 in section 1 comes
  // before 2003 in section 2. Rows equal in all seven fields would have no fixed order, since
  // std::sort is not stable.
  auto key = [](const QJsonObject& o) {
    return std::tuple(o["nn"].toDouble(), o["ps"].toInt(), o["dat"].toInt(), o["sek"].toInt(), o["zc"].toDouble(),
                      o["uc"].toDouble(), o["sh"].toInt());
  };
  std::sort(rows.begin(), rows.end(), [&](const QJsonObject& a, const QJsonObject& b) { return key(a) < key(b); });
  QJsonArray out;
  for (const QJsonObject& o : rows) out.append(o);
  return out;
}

// Output that is not valid JSON parses to a null document and so to an empty array, which
// expectSame rejects.
QJsonArray reference(const QString& desc, const char* mode) {
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "stock", desc, mode})).array();
}

void expectSame(const QJsonArray& ours, const QJsonArray& expected) {
  // Two empty results would otherwise compare equal and pass. A failed ASSERT leaves only this
  // helper, so the calling test goes on.
  ASSERT_FALSE(expected.isEmpty());
  // Compared as text, so a missing row, another order or a differing value fails, and the message
  // shows both sides. QJsonObject keeps its keys sorted, so the order in which fields were set
  // does not matter.
  EXPECT_EQ(QJsonDocument(ours).toJson(QJsonDocument::Compact).toStdString(),
            QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString());
}

// Needs the test's store folder to exist already, as the script writes into globals().DirBase. The
// returned path lies in dir, which must live until the reference has read it.
QString writeStore(const QTemporaryDir& dir) {
  const QString path = dir.filePath("stock.json");
  test::writeFile(path, QByteArray(kStore));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, path});
  return path;
}

TEST(StockFixture, TheFileModeCheckAgreesWithTheFixture) {
  // The 9 is the same as "ks" in the description.
  test::StoreFolder folder(9);
  QTemporaryDir dir;
  const QString desc = writeStore(dir);
  TRepBTestCore m;
  RunStockCheck(m);
  expectSame(positions(m), reference(desc, "file"));
  EXPECT_GT(m.ItogCount, 0);
}

using StockFixtureSql = svctest::SqlStoreFixture<9>;

TEST_F(StockFixtureSql, TheDatabaseCheckAgreesWithTheFixture) {
  QTemporaryDir dir;
  const QString desc = writeStore(dir);
  // The store goes into the database as the SQL work window moves it.
  const QString memo = transferStore();
  // Stops here on a reported transfer error, since comparing a partly filled database would only
  // hide the cause.
  ASSERT_FALSE(memo.contains("Ошибок")) << memo.toStdString();
  TRepBTestCore m;
  RunStockCheck(m);
  // The reference reads the same description but in its "sql" mode.
  expectSame(positions(m), reference(desc, "sql"));
}

}  // namespace
}  // namespace lmw

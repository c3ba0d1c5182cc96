// The documents and the debts of ST-Чикаго keep the invoices of buyers in
// the chosen groups, and ask a buyer's groups once a run: two hundred more
// invoices of a buyer outside them take no group look-up more and change no
// row.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>

#include "ChicagoEnv.h"
#include "store/lock/FlatStoreLock.h"
#include "support/CountedGroups.h"

namespace lmw {
namespace {

using namespace test;
using salesforce::ChicagoExchange;

TEST(ChicagoBuyerGroups, TheDocumentsAndDebtsAskABuyersGroupsOnceARun) {
  ChicagoEnv e;
  struct Case {
    const char* report;
    std::function<QStringList()> run;
  };
  const Case cases[] = {{"documents of the groups' buyers",
                         [&] {
                           ChicagoExchange x = e.exchange();
                           x.DatBegin = fromQDate(QDate(2024, 3, 8));
                           x.DatEnd = fromQDate(QDate(2024, 3, 9));
                           x.CBoxNkl = x.CBoxRet = x.CBoxPr = x.CBoxSelKl = true;
                           QFile f(x.WriteDocuments());
                           EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                           return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
                         }},
                        {"debts", [&] {
                           ChicagoExchange x = e.exchange();
                           FlatStoreLocker lock(FlatLockRead);
                           x.LoadDolg();
                           QStringList rows;
                           for (const auto& d : x.ListD) rows << QStringLiteral("%1 %2").arg(d.DocNom).arg(d.CodeKl);
                           return rows;
                         }}};
  QTemporaryDir json;
  ASSERT_TRUE(json.isValid());
  expectAskedOnceARun(cases, [&] {
    // 1003 is of group 103, not chosen; the invoices of the documents' day.
    QFile f(chicagoJson());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject store = QJsonDocument::fromJson(f.readAll()).object();
    QJsonArray invoices = store[QStringLiteral("invoices")].toArray();
    for (int n = 1000; n < 1200; ++n)
      invoices.append(QJsonObject{{"n", n}, {"d", 8}, {"m", 3}, {"g", 24}, {"kod", 1003},
                                  {"lines", QJsonArray{QJsonObject{{"nn", 17}, {"s", 1}, {"kol", 2}, {"czg", 10}}}}});
    store[QStringLiteral("invoices")] = invoices;
    QFile out(json.path() + QStringLiteral("/store.json"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(store).toJson());
    out.close();
    runPython({fixturePath(QStringLiteral("reports/fixture/store.py")), globals().DirBase, out.fileName()});
    AssignFileNames();
    KlientDir().ClearReadFlags();
  });
}

}  // namespace
}  // namespace lmw

// The sales-force exchanges' debts keep the invoices of buyers in the chosen
// groups, and ask a buyer's groups once a run: two hundred more invoices of
// a buyer outside them take no group look-up more and change no row.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "exchange/salesforce/kub/KubEnv.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "store/lock/FlatStoreLock.h"
#include "support/CountedGroups.h"

namespace lmw::test {
namespace {

using namespace sfa;

// sfa.json with every invoice marked as the debts' table of КУБ takes them.
QJsonObject debtsStore() {
  QJsonObject store = readStoreJson(sfaJson());
  QJsonArray invoices;
  for (const QJsonValue& v : store[QStringLiteral("invoices")].toArray()) {
    QJsonObject z = v.toObject();
    z[QStringLiteral("prim2")] = QStringLiteral("RU1");
    invoices.append(z);
  }
  store[QStringLiteral("invoices")] = invoices;
  return store;
}

TEST(SalesForceBuyerGroups, TheDebtsAskABuyersGroupsOnceARun) {
  QJsonObject store = debtsStore();
  QTemporaryDir json;
  ASSERT_TRUE(json.isValid());
  KubEnv env(writeStoreJson(json.path(), store));
  const auto rows = [](const auto& list) {
    QStringList l;
    for (const auto& [key, d] : list) l << key + QLatin1Char(' ') + QString::number(d.DocKl);
    return l;
  };
  // Агент+ and SalesWorks: the debts a load leaves in the run's state.
  const auto debts = [&](auto s, auto load) {
    s.MobDir = env.out;
    s.Sh = 1;
    s.SetGrK = QStringLiteral("101;102;");
    FlatStoreLocker lock(FlatLockRead);
    load(s);
    return rows(s.ListDolg);
  };
  struct Case {
    const char* report;
    std::function<QStringList()> run;
  };
  const Case cases[] = {
      {"Агент+", [&] { return debts(AgentState{}, [](AgentState& s) { AgentExport(s).LoadDolgList(); }); }},
      {"SalesWorks", [&] { return debts(SwState{}, [](SwState& s) { SwExport(s).LoadDebts(); }); }},
      {"ОПТИМУМ", [&] {
         CdcState s = env.cdcState();
         CdcExport x(s);
         FlatStoreLocker lock(FlatLockRead);
         x.ExportDocTypesAndDebts();
         return env.lines(QStringLiteral("DMT_Set_DocumentDebtEx.txt"));
       }},
      {"КУБ", [&] {
         KubState s;
         env.start(s, env.profile());
         FlatStoreLocker lock(FlatLockRead);
         KubTables t(s);
         t.WriteDebetRows();
         return env.table(QStringLiteral("CustomerShopsDocumentDebetRows"));
       }}};
  expectAskedOnceARun(cases, [&] {
    // 1003 is of group 103, not chosen.
    QJsonArray invoices = store[QStringLiteral("invoices")].toArray();
    for (int n = 100; n < 300; ++n)
      invoices.append(QJsonObject{{"n", n}, {"d", 4}, {"m", 3}, {"g", 24}, {"h", 1}, {"kod", 1003}, {"prim2", "RU1"},
                                  {"lines", QJsonArray{QJsonObject{{"nn", 2001}, {"s", 1}, {"kol", 2}, {"czg", 10}}}}});
    store[QStringLiteral("invoices")] = invoices;
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, writeStoreJson(json.path(), store)});
    AssignFileNames();
    KlientDir().ClearReadFlags();
  });
  // The chosen groups' buyers only, 1001 and 1002.
  const QRegularExpression outside(QStringLiteral("(^| |:)1003(\\^|\\||$)"));
  for (const Case& k : cases)
    for (const QString& row : k.run()) EXPECT_FALSE(row.contains(outside)) << k.report << " " << row.toStdString();
}

}  // namespace
}  // namespace lmw::test

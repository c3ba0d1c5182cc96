// The accounts a new firm's store holds, as the windows that list accounts
// show them: a data folder the program made itself (its main warehouse and
// cash desk, every other slot unnamed) and a database holding the same two
// accounts, as the program's first start writes them. Both list the two
// accounts and nothing else.
#include <gtest/gtest.h>

#include <QListWidget>
#include <map>
#include <memory>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "docs/ProgramFolderDocs.h"
#include "model/clients/KlientLookup.h"
#include "print/forms/ShippedBlanks.h"
#include "reports/analytics/AnalitBlanks.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "reports/stock/ui/orders/FormRepMinKl.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepTDis.h"
#include "service/InitBaz.h"
#include "shell/WindowRegistry.h"
#include "store/upgrade/NewStore.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

const std::map<int, QString> kHeld = {{0, QStringLiteral("Основной склад")}, {100, QStringLiteral("Касса")}};

class NewStoreAccountLists : public ProgramFolderDocs, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ForgetInitSumKS();  // the accounts' opening sums an earlier test's folder left in memory
    day(15);
    makeFolder();
    if (GetParam()) {
      ASSERT_NO_FATAL_FAILURE(openNewDatabase());
      // What the program's first start writes into a new database: the two
      // accounts and the one-time buyer with its group.
      TDmClients& dm = DataModClients();
      for (int slot : {globals().DefShSkl, globals().DefShMoney}) ASSERT_TRUE(dm.InsertKlient(1, NewStoreAccount(slot), true));
      ASSERT_TRUE(dm.InsertKlient(3, OneTimeBuyerGroup(), true));
      Pk once = OneTimeBuyer();
      once.setKod(dm.GetNewKlientCode(2));
      once.setHh(once.kod());
      ASSERT_TRUE(dm.InsertKlient(2, once, true));
      globals().RepSQLMode = true;
      ASSERT_TRUE(reports::RepRunsSQL());
    }
    directory.dir.Init();
    SetKlientDir(&directory.dir);
  }
  // The code and text of every item of a window's account list.
  static std::map<int, QString> items(const QListWidget* list) {
    std::map<int, QString> out;
    for (int i = 0; i < list->count(); ++i) out[list->item(i)->data(Qt::UserRole).toInt()] = list->item(i)->text();
    return out;
  }
};

TEST_P(NewStoreAccountLists, AnUnnamedSlotHasNoNameAndACodeOutsideTheStoreIsAll) {
  for (int code = 0; code <= 100; ++code) {
    const auto it = kHeld.find(code);
    EXPECT_EQ(NameKl(code, false), it == kHeld.end() ? QString() : it->second) << code;
  }
  EXPECT_EQ(NameKl(700, false), QStringLiteral("Все"));
  EXPECT_EQ(NameKl(5000, false), QStringLiteral("Все"));
}

TEST_P(NewStoreAccountLists, TheShippedTurnoverBlankPrintsTheAccountsHeld) {
  const print::ShippedBlank* shipped = nullptr;
  for (const print::ShippedBlank& b : print::ShippedBlanks())
    if (QLatin1String(b.file) == QLatin1String("analob.txt")) shipped = &b;
  ASSERT_NE(shipped, nullptr);
  const QString blank = globals().DirTemp + QStringLiteral("/analob.txt");
  writeFile(blank, print::ShippedBlankBytes(*shipped));
  TParamRec& c = reports::ParamRec();
  c.db = 1, c.mb = 3, c.gb = 24;
  c.de = 16, c.me = 3, c.ge = 24;
  c.h = -1;
  c.h_set.fill(0);
  reports::TAnalitOborot a;
  const QString out = globals().DirTemp + QStringLiteral("/out.txt");
  ASSERT_TRUE(a.Work(blank, out));
  const QString text = cp::fromCp1251(readFile(out));
  std::map<int, QString> rows;
  for (const QString& l : text.split(QStringLiteral("\r\n"))) {
    const QStringList w = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool isAccount = false;
    const int h = w.value(0).toInt(&isAccount);
    if (isAccount && w.size() >= 6) rows[h] = w.mid(1, w.size() - 6).join(QLatin1Char(' '));
  }
  EXPECT_EQ(rows, kHeld) << text.toStdString();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_P(NewStoreAccountLists, TheReportWindowsListTheAccountsHeld) {
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  reports::registerTurnoverWindows(reg);
  struct Window {
    const char* className;
    int subsystem;
    std::function<QListWidget*(QObject*)> list;
  };
  const Window windows[] = {
      {"TFormRepMinKl", 20, [](QObject* o) { return qobject_cast<reports::TFormRepMinKl*>(o)->CLBoxSh; }},
      {"TFormRepTDis", 19, [](QObject* o) { return qobject_cast<reports::TFormRepTDis*>(o)->CLBoxSh; }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.className);
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(w.className), w.subsystem, QString(), nullptr, {}}));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(items(w.list(o.get())), kHeld);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, NewStoreAccountLists, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "Files"; });

}  // namespace
}  // namespace lmw::test

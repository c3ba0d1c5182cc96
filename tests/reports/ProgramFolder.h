#pragma once
// A data folder the program made itself, as a new firm has it: the store's
// own files, goods numbered from 1001 with the first card in stock, a
// receipt and a sale of yesterday, sales and a transfer to the second
// account of today, each entered through the document editors; the
// folder's description read back apart from the program's code
// (fixture/folder.py) for the references, and the same folder moved into a
// new database by the program's own transfer.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "docs/DocsFixture.h"
#include "docs/StoredGoods.h"
#include "docs/money/MoneyJournal.h"
#include "docs/ProgramFolderDocs.h"
#include "docs/transfers/VNkl.h"
#include "model/reports/RecReport.h"
#include "reports/Cents.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "service/InitBaz.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include "support/SharedState.h"

namespace lmw::test {

class ProgramFolder : public ProgramFolderDocs {
 protected:
  void SetUp() override {
    freshSharedState();
    ForgetInitSumKS();  // the accounts' opening sums an earlier test's folder left in memory
    Globals& g = globals();
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.FlagStartDone = true;
    g.FlagVideoS = false;  // one user, no separation of operators' rights
    day(14);
    makeFolder();
    source.add(0, QStringLiteral("Основной склад"));
    source.add(1, QStringLiteral("Магазин"));
    source.add(1001, QStringLiteral("Разовый клиент"));
    source.add(1002, QStringLiteral("Поставщик"));
    setKlientSource(&source);
    InstallKlientDir();
    reports::InitParamRec();
    makeDocuments();
  }
  // The folder's goods, documents and money moved into a new database by
  // the program's own transfer; the reports then read the database.
  void toDatabase() {
    ASSERT_NO_FATAL_FAILURE(openNewDatabase());
    Globals& g = globals();
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    t.MoveBalans();
    t.MoveInitDolg();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    g.RepSQLMode = true;
    ASSERT_TRUE(reports::RepRunsSQL());
  }
  // The goods and documents SetUp enters; a fixture may enter others.
  virtual void makeDocuments() {
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Кофе"), 200), 1002);
    // Yesterday: 20 of each received, 5 teas sold.
    day(14);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1002), 2);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("5")}}));
    // Today: 3 teas and 2 coffees sold.
    day(15);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("3")}, {1002, QStringLiteral("2")}}));
    // And 4 teas to the second account.
    ASSERT_NO_FATAL_FAILURE(transfer(1001, QStringLiteral("4")));
  }
  // A revaluation of the main warehouse's goods today: a transfer onto the
  // same account at a new price, as the transfer editor enters it.
  static void revalue(double code, const QString& kol, const QString& price) {
    TVNkl v(QStringLiteral("FormVNkl"));
    enter(
        v, v.zv,
        [&] {
          v.zv.setHi(0);
          v.zv.setHp(0);
        },
        [&](int i, double c) {
          if (c != code) return;
          v.InBzGrid(8, i, kol);
          v.InBzGrid(9, i, price);
        },
        1);
  }
  // A reference's answer over the folder's description.
  static QJsonDocument reference(const char* script, const QStringList& args, const QJsonObject& cond) {
    QStringList a{reportFixture(QString::fromLatin1(script))};
    a << args << QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact));
    return QJsonDocument::fromJson(runFixture(a));
  }
  // The reports' period: 01.03.24 to 16.03.24, the end left out.
  static TParamRec& march() {
    TParamRec& p = reports::ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 16, p.me = 3, p.ge = 24;
    return p;
  }
  QString description() {
    const QString path = tmp.path() + QStringLiteral("/folder.json");
    writeFile(path, runFixture({reportFixture(QStringLiteral("folder.py")), globals().DirBase}));
    return path;
  }
};

}  // namespace lmw::test

// The ST-Чикаго export on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a second
// account): references.xml and registers.xml read by the peer's reader
// (chicago.py read) against what the folder read back by folder.py gives
// (chicago.py expect), and the first card's figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "ChicagoEnv.h"
#include "exchange/ProgramFolderEnv.h"

namespace lmw::test {
namespace {

class ProgramFolderChicago : public ProgramFolderExchange {
 protected:
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    time.clock.set(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
  }
};

TEST_F(ProgramFolderChicago, TheReferencesAndRegistersEqualTheFolderReadBack) {
  const QString desc = description();
  for (int sh : {0, 1}) {
    SCOPED_TRACE(sh);
    const QString dest = tmp.path() + QStringLiteral("/exchange") + QString::number(sh);
    QDir().mkpath(dest);
    salesforce::ChicagoExchange x;
    x.DestDir = dest;
    x.Sh = sh;
    x.SetGrK = QStringLiteral("101;");
    x.WorkExport();
    const QString ref = dest + QStringLiteral("/references.xml"), reg = dest + QStringLiteral("/registers.xml");
    EXPECT_EQ(xmllint(ref), QString());
    EXPECT_EQ(xmllint(reg), QString());
    const QJsonObject found = pythonJson({chicagoPy(), QStringLiteral("read"), ref, reg});
    const QJsonObject want =
        pythonJson({chicagoPy(), QStringLiteral("expect"), desc, x.SetGrK, QString::number(sh), QString()});
    EXPECT_EQ(found["skus"].toObject(), want["skus"].toObject());
    EXPECT_EQ(found["rests"].toObject(), want["rests"].toObject());
    EXPECT_EQ(found["buyers"].toArray(), want["buyers"].toArray());
    EXPECT_EQ(found["debts"].toObject(), want["debts"].toObject());
    // By hand: the tea's stock 7 on the main warehouse and 4 on the second
    // account, at its price 100; the coffee 18 on the main warehouse only.
    const QJsonObject rests = found["rests"].toObject();
    EXPECT_EQ(rests["1001"].toObject()["quantity"].toDouble(), sh == 0 ? 7 : 4) << QJsonDocument(rests).toJson().toStdString();
    EXPECT_EQ(rests["1001"].toObject()["price"].toDouble(), 100);
    EXPECT_EQ(rests.contains(QStringLiteral("1002")), sh == 0);
    // The buyer of group 101 owes 300 of yesterday's 500, having paid 200,
    // and today's 700.
    const QJsonObject debts = found["debts"].toObject();
    EXPECT_EQ(debts["1"].toDouble(), 300) << QJsonDocument(debts).toJson().toStdString();
    EXPECT_EQ(debts["2"].toDouble(), 700) << QJsonDocument(debts).toJson().toStdString();
  }
}

}  // namespace
}  // namespace lmw::test

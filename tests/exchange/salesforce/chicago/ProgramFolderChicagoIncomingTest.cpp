// ST-Чикаго's incoming side on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today, a
// second account): the peer's file written apart from the program
// (fixture/chicago_folder.py) with the buyer's preorder of both goods and
// its cash receipt for yesterday's invoice, turned into the handheld order
// and payment files, read back by Python (chicago.py inspect), and the order
// taken into a new invoice by the invoice's handheld order load, in file mode
// and on the folder moved into a new database, against figures worked by
// hand: the folder's goods codes, the first card's among them.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "ChicagoEnv.h"
#include "base/text/StrUtils.h"
#include "docs/DocFill.h"
#include "docs/invoices/Nakl.h"
#include "exchange/ProgramFolderEnv.h"
#include "model/docs/NkElem.h"

namespace lmw::test {
namespace {

class ProgramFolderChicagoIncoming : public ProgramFolderExchange {
 protected:
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    time.clock.set(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
  }
  void check(bool sql);
};

void ProgramFolderChicagoIncoming::check(bool sql) {
  int invoice = 1;
  if (sql) {
    const QJsonObject numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 3);
    invoice = numbers[QStringLiteral("2024-03-14/1002")].toInt();
    KlientDir().Init();
  }
  const QString dest = tmp.path() + QStringLiteral("/exchange");
  QDir().mkpath(dest);
  runPython({fixturePath(QStringLiteral("reports/fixture/chicago_folder.py")), dest, QStringLiteral("1002"),
             QString::number(invoice)});
  salesforce::ChicagoExchange x;
  x.DestDir = dest;
  x.Sh = 0;
  x.SetGrK = QStringLiteral("101;");
  x.random = [] { return 7; };
  const QStringList listed = x.LoadNewInfo();
  ASSERT_EQ(listed, QStringList{QStringLiteral("documents20240314090000")});
  x.LoadPreorders(listed[0]);
  x.LoadCashOrders(listed[0]);
  const QJsonObject r = pythonJson({chicagoPy(), QStringLiteral("inspect"), dest, globals().DirCommon});
  // The buyer's order for the main warehouse: the tea and the coffee at the
  // peer's prices, named by their codes until the order is taken into an
  // invoice.
  const QJsonObject zz = r["zz"].toObject();
  ASSERT_EQ(zz.keys(), QStringList{QStringLiteral("1002_7.zz")});
  EXPECT_EQ(xmllint(dest + QStringLiteral("/zz/1002_7.zz")), QString());
  const QJsonObject info = zz["1002_7.zz"].toObject()["info"].toArray()[0].toObject();
  EXPECT_EQ(info["DopInfo02"].toString(), QStringLiteral("1002"));
  EXPECT_EQ(info["DopInfo10"].toString(), QStringLiteral("0"));
  EXPECT_EQ(info["DopInfo08"].toString(), QStringLiteral("P-1"));
  EXPECT_EQ(info["DateD"].toString(), QStringLiteral("16.03.24"));
  QStringList baza;
  for (const QJsonValue& v : zz["1002_7.zz"].toObject()["baza"].toArray()) {
    const QJsonObject b = v.toObject();
    baza << b["Code"].toString() + QLatin1Char(' ') + b["Name"].toString().trimmed() + QLatin1Char(' ') +
                b["Kol"].toString() + QLatin1Char(' ') + b["Cen"].toString();
  }
  EXPECT_EQ(baza, (QStringList{QStringLiteral("1001 Товар с кодом 1001 3.00 100.00"),
                           QStringLiteral("1002 Товар с кодом 1002 2.00 200.00")}));
  // The buyer's 300 for yesterday's invoice.
  const QJsonObject money = r["money"].toObject();
  ASSERT_EQ(money.keys(), QStringList{QStringLiteral("documents20240314090000_dolg.zz")});
  const QJsonArray dolg = money.begin()->toArray();
  ASSERT_EQ(dolg.size(), 1);
  EXPECT_EQ(dolg[0].toObject()["CodeKl"].toString(), QStringLiteral("1002"));
  EXPECT_EQ(dolg[0].toObject()["DocNom"].toString(), QString::number(invoice));
  EXPECT_EQ(dolg[0].toObject()["MoneySum"].toString(), QStringLiteral("300.00"));
  // The documents registered, the file taken.
  QStringList taken;
  for (const QJsonValue& v : r["FDblCh.dat"].toArray()) taken << v.toString();
  EXPECT_EQ(taken, (QStringList{QStringLiteral("K-1"), QStringLiteral("P-1")}));
  EXPECT_TRUE(x.LoadNewInfo().isEmpty());

  // The order taken into a new invoice of the buyer as the invoice's
  // handheld order load takes it: the goods list's rows of both codes filled
  // at the peer's prices, the lines named from the folder's cards.
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.FRedNew = true;
  nk.RedNew();
  nk.zn.setKod(1002);
  nk.ZagSheetExit();
  QString said = QStringLiteral("Заказ");
  TMaxProcTable maxProc{};
  EXPECT_DOUBLE_EQ(SetOfZakazPPC(nk, false, dest + QStringLiteral("/zz/1002_7.zz"), 0, -1, said, 1002, 0, maxProc, false),
                   3 * 100 + 2 * 200);
  nk.BazaSheetExit();
  QStringList lines;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    lines << QString::number(t.nn()) + QLatin1Char(' ') + TrimStrMode(t.name(), 5) + QLatin1Char(' ') +
                 QString::number(t.kol()) + QLatin1Char(' ') + QString::number(t.czg());
  }
  lines.sort();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("1001 Чай 3 100"), QStringLiteral("1002 Кофе 2 200")}));
}

TEST_F(ProgramFolderChicagoIncoming, ThePeersOrderAndReceiptBecomeFilesOfTheFolder) { check(false); }
TEST_F(ProgramFolderChicagoIncoming, ThePeersOrderAndReceiptBecomeFilesOfTheDatabase) { check(true); }

}  // namespace
}  // namespace lmw::test

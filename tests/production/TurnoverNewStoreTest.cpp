// "Обороты по учетным счетам", the blank the program comes with, on a data
// folder the program made itself: goods from 1001, a receipt of yesterday,
// two sales, a transfer to the second account and a production act of
// today, each typed and posted through its document's core. Every row the
// blank prints adds up (opening + debit - credit + the difference the
// turnovers leave out = closing), all at accounting prices, with the
// figures worked out by hand, and the closing balance is the account's
// stock at its cards' prices. The produced-products report on the same
// folder against the acts production.py reads back.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "ProductionFixture.h"
#include "base/dates/DateTime.h"
#include "docs/DocsFixture.h"
#include "docs/StoredGoods.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "docs/transfers/VNkl.h"
#include "model/goods/BzElem.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankAnalit.h"
#include "print/forms/ShippedBlanks.h"
#include "production/acts/Work.h"
#include "production/acts/WorkReports.h"
#include "production/WorkText.h"
#include "reports/analytics/AnalitBlanks.h"
#include "reports/framework/RepConditions.h"
#include "shell/start/StartJobs.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/upgrade/NewStore.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

class TurnoverNewStore : public FreshFolderBase {
 protected:
  void SetUp() override {
    // Logged in as the first operator a new store makes.
    globals().CurOperDopUR = FirstOperRecord(QString()).DopUR();
    makeFolder();
    // The two accounts as a new store keeps them, the second one named by the user.
    for (auto [h, name] : {std::pair{0, "Основной склад"}, std::pair{1, "Магазин"}}) {
      Pk p = NewStoreAccount(h);
      p.setName(QString::fromUtf8(name));
      source.cards[h] = p;
    }
    source.add(1001, QStringLiteral("Поставщик"));
    source.add(1002, QStringLiteral("Покупатель"));
    setKlientSource(&source);
  }
  // The day documents are made on: the work date and the clock.
  void workDay(int d) {
    time.clock.set(QDateTime(QDate(2024, 3, d), QTime(10, 0)));
    Globals& g = globals();
    g.WorkDay = d;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
  }
  // The goods list's row of a code.
  template <class Doc>
  static int rowOf(Doc& d, double code) {
    for (int i = 0; i < d.StGBaza().Count(); ++i)
      if (d.BazaItem(i)->b.model() == code) return i;
    ADD_FAILURE() << "no row of " << code;
    return -1;
  }
  static void sell(double code, const char* kol) {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(1002);
    nk.ZagSheetExit();
    nk.InBzGrid(7, rowOf(nk, code), QString::fromLatin1(kol));
    nk.BazaSheetExit();
    ASSERT_EQ(nk.StGBody().Count(), 1);
    nk.SaveClick();
    ASSERT_TRUE(nk.zn.f2());
    nk.WorkClick();
    ASSERT_TRUE(nk.zn.f1());
  }
  void transfer(double code, const char* kol) {
    TVNkl v(QStringLiteral("FormVNkl"));
    v.CreateCore();
    v.FRedNew = true;
    v.RedNew();
    ASSERT_EQ(v.zv.hi(), 0);
    ASSERT_EQ(v.zv.hp(), 1);
    v.ZagSheetExit();
    v.InBzGrid(8, rowOf(v, code), QString::fromLatin1(kol));
    v.BazaSheetExit();
    ASSERT_EQ(v.StGBody().Count(), 1);
    v.SaveClick();
    ASSERT_TRUE(v.zv.f2());
    v.WorkClick();
    ASSERT_TRUE(v.zv.f1()) << said();
  }
  // Two cakes handed from the main warehouse to the shop, made of sugar.
  static void produce(double sugar, const char* kol) {
    TWork w(QStringLiteral("FormWork"));
    w.RedNew();
    Prihod_2 p = w.Product();
    p.setNn(1500);
    p.setName(QStringLiteral("Торт"));
    p.setPst(1001);
    p.setCen(50);
    w.SetProduct(p);
    ASSERT_TRUE(w.EdKolProdExit(QStringLiteral("2")));
    w.ZagSheetExit();
    w.InBzGrid(7, rowOf(w, sugar), QString::fromLatin1(kol));
    w.BazaSheetExit();
    w.SaveClick();
    ASSERT_TRUE(w.zw.f2());
    w.WorkClick();
    ASSERT_TRUE(w.zw.f1());
  }
  // The rows the shipped blank prints for the period [from, 16.03.2024):
  // account -> opening, debit, credit, difference, closing.
  std::map<int, std::vector<double>> printed(int from, int sh) {
    const print::ShippedBlank* shipped = nullptr;
    for (const print::ShippedBlank& b : print::ShippedBlanks())
      if (QLatin1String(b.file) == QLatin1String("analob.txt")) shipped = &b;
    EXPECT_NE(shipped, nullptr);
    if (!shipped) return {};
    const QString blank = globals().DirTemp + QStringLiteral("/analob.txt");
    writeFile(blank, print::ShippedBlankBytes(*shipped));
    TParamRec& c = reports::ParamRec();
    c.db = uint16_t(from), c.mb = 3, c.gb = 24;
    c.de = 16, c.me = 3, c.ge = 24;
    c.h = sh;
    c.h_set.fill(0);
    reports::TAnalitOborot a;
    const QString out = globals().DirTemp + QStringLiteral("/out.txt");
    EXPECT_TRUE(a.Work(blank, out));
    text = cp::fromCp1251(readFile(out));
    std::map<int, std::vector<double>> rows;
    for (const QString& l : text.split(QStringLiteral("\r\n"))) {
      const QStringList w = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      bool isAccount = false;
      const int h = w.value(0).toInt(&isAccount);
      if (!isAccount || w.size() < 6) continue;
      std::vector<double> v;
      for (qsizetype i = w.size() - 5; i < w.size(); ++i) v.push_back(w[i].toDouble());
      rows[h] = v;
    }
    return rows;
  }
  QString text;
  std::string said() const {
    QStringList t;
    for (const MsgRequest& r : boxes.rec.journal) t << r.text;
    return t.join('\n').toStdString();
  }
};

TEST_F(TurnoverNewStore, EveryRowOfTheShippedBlankAddsUp) {
  const double tea = AddCardAsListDoes(QStringLiteral("Чай"), 100);
  const double sugar = AddCardAsListDoes(QStringLiteral("Сахар"), 50);
  ASSERT_EQ(tea, 1001);
  ASSERT_EQ(sugar, 1002);
  workDay(14);
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1001), 2);  // 20 x 100 + 20 x 50 = 3000
  workDay(15);
  sell(tea, "5");
  sell(tea, "3");          // 8 x 100 = 800 off the main warehouse
  transfer(tea, "4");      // 4 x 100 = 400 from the main warehouse to the shop
  produce(sugar, "6");

  struct Want {
    int from;
    int sh;  // the account condition
    std::map<int, std::vector<double>> rows;
  };
  // By hand, at accounting prices (tea 100, sugar 50, the cake 50):
  // account 0 takes in 20 x 100 + 20 x 50 = 3000 on the 14th; on the 15th
  // it sells 8 x 100 = 800 and the act writes 6 x 50 = 300 of sugar off it,
  // so its credit is 1100; the transfer's 4 x 100 = 400 is the difference;
  // closing 3000 - 1100 - 400 = 1500 (12 tea and 14 sugar: 1200 + 700).
  // Account 1 takes the act's 2 cakes x 50 = 100 as debit and the transfer's
  // 400 as difference: closing 500 (4 tea and 2 cakes: 400 + 100).
  // With account 1 alone the act counts on the shop's side only: account
  // 0's turnovers are out, its balances (over every account) stay, and the
  // difference is all that moved it: 1500 - 3000.
  const Want wants[] = {
      {14, -1, {{0, {0, 3000, 1100, -400, 1500}}, {1, {0, 100, 0, 400, 500}}}},
      {15, -1, {{0, {3000, 0, 1100, -400, 1500}}, {1, {0, 100, 0, 400, 500}}}},
      {15, 1, {{0, {3000, 0, 0, -1500, 1500}}, {1, {0, 100, 0, 400, 500}}}},
  };
  // The closing balance is what the stock file holds on each account at the
  // cards' accounting prices.
  std::map<int, double> stock;
  forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int h, const Kcc& k) {
    stock[h] += k.kol() * b.p_c();
    return true;
  });
  EXPECT_NEAR(stock[0], 1500, 0.005);
  EXPECT_NEAR(stock[1], 500, 0.005);
  for (const Want& w : wants) {
    SCOPED_TRACE(testing::Message() << w.from << " account " << w.sh);
    const auto rows = printed(w.from, w.sh);
    // The two named accounts; the unnamed slots without figures are no rows.
    std::vector<int> accounts;
    for (const auto& [h, v] : rows) accounts.push_back(h);
    ASSERT_EQ(accounts, (std::vector<int>{0, 1})) << text.toStdString();
    for (const auto& [h, v] : rows) {
      ASSERT_EQ(v.size(), 5u);
      EXPECT_NEAR(v[0] + v[1] - v[2] + v[3], v[4], 0.005) << "account " << h << "\n" << text.toStdString();
      const auto it = w.rows.find(h);
      const std::vector<double> want = it == w.rows.end() ? std::vector<double>{0, 0, 0, 0, 0} : it->second;
      for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(v[i], want[i], 0.005) << "account " << h << " column " << i;
      EXPECT_NEAR(v[4], stock[h], 0.005) << "account " << h;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Разница"))) << text.toStdString();
    // Both sales are of account 0.
    const QString count = QStringLiteral("Накладных за период:      %1").arg(w.sh == -1 ? 2 : 0);
    EXPECT_TRUE(text.contains(count)) << text.toStdString();
  }
}

// The produced-products report on the same kind of folder: the one act of
// today, as production.py reads its header back, and the stock the act left
// on both accounts.
TEST_F(TurnoverNewStore, TheProducedProductsOfTheFolder) {
  const double tea = AddCardAsListDoes(QStringLiteral("Чай"), 100);
  const double sugar = AddCardAsListDoes(QStringLiteral("Сахар"), 50);
  ASSERT_EQ(sugar, 1002);
  workDay(14);
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1001), 2);
  workDay(15);
  sell(tea, "5");
  produce(sugar, "6");
  const QJsonObject folder =
      QJsonDocument::fromJson(runFixture({fixtureScript("production.py"), globals().DirBase})).object();
  // The rows the report must take, from the stored acts: posted, saved, of
  // [14.03, 16.03), by product code.
  QStringList want;
  for (const QJsonValue& v : folder["acts"].toArray()) {
    const QJsonObject a = v.toObject();
    const QJsonObject p = a["product"].toObject();
    if (a["n"].toInt() > 0 && a["f1"].toInt() && a["f2"].toInt() && a["m"].toInt() == 3 && a["g"].toInt() == 24 &&
        a["d"].toInt() >= 14 && a["d"].toInt() < 16)
      want << QStringLiteral("%1 %2 %3.%4.%5 %6 %7 %8 %9>%10")
                  .arg(p["nn"].toDouble())
                  .arg(p["name"].toString().trimmed())
                  .arg(a["d"].toInt())
                  .arg(a["m"].toInt())
                  .arg(a["g"].toInt())
                  .arg(a["n"].toInt())
                  .arg(p["kol"].toDouble())
                  .arg(p["cen"].toDouble())
                  .arg(a["hi"].toInt())
                  .arg(a["hp"].toInt());
  }
  // By hand: two cakes of 50 each, the act numbered 1, from the main
  // warehouse to the shop.
  ASSERT_EQ(want, QStringList{QStringLiteral("1500 Торт 15.3.24 1 2 50 0>1")});
  TRepIsWorkParams q;
  q.p = TWorkPeriod{14, 3, 24, 16, 3, 24};
  q.items = true;
  const std::vector<TRepIsWork> rows = CollectIsWork(q);
  QStringList got;
  for (const TRepIsWork& r : rows) {
    const QDate d = toQDate(r.Dat);
    got << QStringLiteral("%1 %2 %3.%4.%5 %6 %7 %8 %9>%10")
               .arg(r.NN)
               .arg(r.Name.trimmed())
               .arg(d.day())
               .arg(d.month())
               .arg(d.year() % 100)
               .arg(r.DocNom)
               .arg(r.Kol)
               .arg(r.UCen)
               .arg(r.hi)
               .arg(r.hp);
  }
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  // The printed line and the grand total of the accounting sums: 2 x 50.
  const QString path = globals().DirTemp + QStringLiteral("/RIsWork-FormRepIsWork.txt");
  WriteWorkText(path, RepIsWorkText(q, rows));
  const QStringList text = cp::fromCp1251(readFile(path)).split(QStringLiteral("\r\n"));
  const QString line = text.filter(QStringLiteral("Торт_")).value(0);
  EXPECT_TRUE(line.startsWith(QStringLiteral(" 1500 Торт") + QString(46, QLatin1Char('_')) +
                              QStringLiteral("1").rightJustified(7) + QStringLiteral("15.03.24").rightJustified(10) +
                              QStringLiteral("2").rightJustified(10)))
      << line.toStdString();
  EXPECT_TRUE(line.contains(QStringLiteral("50.00").rightJustified(12) + QStringLiteral("100.00").rightJustified(12)))
      << line.toStdString();
  EXPECT_TRUE(text.filter(QStringLiteral(" Всего ")).value(0).endsWith(QStringLiteral("100.00").rightJustified(24)));
  // The act wrote 6 sugars off the main warehouse and put the 2 cakes on
  // the shop's account.
  std::map<double, QJsonObject> stock;
  for (const QJsonValue& v : folder["stock"].toArray()) stock[v["model"].toDouble()] = v["kol"].toObject();
  EXPECT_EQ(stock[sugar], (QJsonObject{{"0", 14}}));
  EXPECT_EQ(stock[1500], (QJsonObject{{"1", 2}}));
  EXPECT_EQ(stock[tea], (QJsonObject{{"0", 15}}));
}

}  // namespace
}  // namespace lmw::test

// Handheld orders taken by the order monitor on a data folder the program
// made itself, in both storage modes: how each line finds its batches in
// the goods list (by code over two batches in list order, by the card's
// text code, codes without stock or without a card), a return put on the
// first batch of its code, the chain's minimum quantity and discount limit,
// and the journal's text that counts the order's lines against the list.
// Every figure worked by hand from the folder's stock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "db/dm/Trade.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "exchange/orders/OrderLogStorage.h"
#include "exchange/orders/OrderTestSupport.h"
#include "exchange/orders/OrderWatchers.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"

namespace lmw::test {
namespace {

// A line of the handheld's order: its code as written (a number or a
// card's text code), name, quantity and price.
struct ZzLine {
  QString code, name;
  double kol, cen;
};

// The folder of ProgramFolderExchange with today's receipt of 10 teas at
// 60 (a second batch of 1001 beside the first card's 7 at 40), coffee
// (18 at 80) given the text code "KF7" and the chain's minimum order of 5
// (additional price 11), sugar 1003 carded but never received, and 5 of
// salt at 20 under the code 1004.5, which only the return names.
class ProgramFolderOrderFill : public ProgramFolderExchange {
 protected:
  shell::ManualScheduler sched{time.clock};
  QString watched;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    Globals& g = globals();
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DirMobSyn = tmp.path() + QStringLiteral("/mobsyn");
    shell::setScheduler(&sched);
    watched = tmp.path() + QStringLiteral("/Ivanov");
    QDir().mkpath(watched);
    orders::SaveFolderList(QString(), {watched});
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Сахар"), 50), 1003);
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Соль"), 30), 1004);
    ASSERT_NO_FATAL_FAILURE(receive(
        {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1004, {QStringLiteral("5"), QStringLiteral("20")}}}));
    EditCards(1002, [](Baz& b) {
      b.setName5(QStringLiteral("KF7"));
      b.setSnac2(4, 5);
    });
    EditCards(1004, [](Baz& b) { b.setModel(1004.5); });
  }
  void TearDown() override {
    globals().ConfigCode.clear();
    shell::setScheduler(nullptr);
    ProgramFolderExchange::TearDown();
  }
  // The order for the buyer 1002 (or the account named) in the mode given,
  // as the handheld writes it, taken by one check of the monitor; its
  // journal row.
  TLogPPCRec take(const QString& name, const QString& mode, const std::vector<ZzLine>& lines,
                  const QString& client = QStringLiteral("1002")) {
    QString x = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n");
    for (const ZzLine& l : lines)
      x += QStringLiteral("  <Baza>\r\n    <Name>%1</Name>\r\n    <OstKol>0</OstKol>\r\n    <Cen>%2</Cen>\r\n"
                          "    <Kol>%3</Kol>\r\n    <Code>%4</Code>\r\n    <Sale>0</Sale>\r\n    <Grup>Хлеб</Grup>\r\n"
                          "  </Baza>\r\n")
               .arg(l.name)
               .arg(l.cen)
               .arg(l.kol)
               .arg(l.code);
    x += QStringLiteral("  <Info>\r\n    <DateD>16.03.2024</DateD>\r\n    <DopInfo02>%3</DopInfo02>\r\n"
                        "    <DopInfo03>15.03.2024 9:30:00</DopInfo03>\r\n    <DopInfo05>%1</DopInfo05>\r\n"
                        "    <DopInfo08>%2</DopInfo08>\r\n    <DopInfo10>0</DopInfo10>\r\n  </Info>\r\n</NewDataSet>\r\n")
             .arg(mode, name, client);
    writeFile(watched + QLatin1Char('/') + name, x.toUtf8());
    const size_t before = orders::orderLogStorage().Load(QString(), 0).size();
    reps::IntakeMonitor m(1, false);
    m.ButTestClick();
    EXPECT_TRUE(m.LastError.isEmpty()) << m.LastError.toStdString();
    const auto rows = orders::orderLogStorage().Load(QString(), 0);
    EXPECT_EQ(rows.size(), before + 1);
    return rows.empty() ? TLogPPCRec() : rows.back();
  }
  // An invoice's lines in its order (by name): code, quantity, price and
  // purchase price each.
  static QString linesOf(int32_t n) {
    QStringList out;
    for (const Prihod_2& t : invoiceLines(n))
      out << QStringLiteral("%1 %2 %3 %4").arg(t.nn()).arg(t.kol()).arg(t.czg()).arg(t.cz());
    return out.join(QStringLiteral(", "));
  }
  // A transfer's lines the same way.
  static QString transferLinesOf(int32_t n) {
    TStGCollect baza, body;
    TVNkl vn(QStringLiteral("FormVNkl"), &baza, &body);
    vn.Find(3, n);
    QStringList out;
    for (int i = 0; i < vn.StGBody().Count(); ++i) {
      const Prihod_2& t = vn.BodyItem(i)->tl;
      out << QStringLiteral("%1 %2 %3 %4").arg(t.nn()).arg(t.kol()).arg(t.czg()).arg(t.cz());
    }
    return out.join(QStringLiteral(", "));
  }
  void ordersOfTheDay(bool sql);
};

TEST_F(ProgramFolderOrderFill, LinesFindTheirBatchesInTheRecordFiles) { ordersOfTheDay(false); }

TEST_F(ProgramFolderOrderFill, LinesFindTheirBatchesInTheDatabase) {
  toDatabase();
  ASSERT_FALSE(HasFatalFailure());
  KlientDir().Init();
  ordersOfTheDay(true);
}

void ProgramFolderOrderFill::ordersOfTheDay(bool sql) {
  // A sale: 12 teas over the first card's 7 and 5 of today's batch; the
  // coffee by its text code; sugar has no stock, so no row in the list;
  // 1077 has no card. The list holds the two teas, the coffee and the salt.
  {
    const TLogPPCRec r = take(QStringLiteral("a.zz"), QStringLiteral("0"),
                              {{QStringLiteral("1001"), QStringLiteral("Чай"), 12, 100},
                               {QStringLiteral("KF7"), QStringLiteral("Кофе"), 3, 200},
                               {QStringLiteral("1003"), QStringLiteral("Сахар"), 2, 50},
                               {QStringLiteral("1077"), QStringLiteral("Нет такого"), 1, 10}});
    EXPECT_EQ(r.Rec.Prim().toStdString(), " [4/4] Сахар(2) Нет такого(1) [3]");
    EXPECT_DOUBLE_EQ(r.Rec.SumZ(), 12 * 100 + 3 * 200 + 2 * 50 + 1 * 10);
    EXPECT_EQ(r.Rec.Status(), 0);
    ASSERT_GT(r.Rec.DocNom(), 0);
    EXPECT_EQ(linesOf(r.Rec.DocNom()).toStdString(), "1002 3 200 80, 1001 7 100 40, 1001 5 100 60");
    EXPECT_DOUBLE_EQ(r.Rec.SumDoc(), 12 * 100 + 3 * 200);
  }
  // A return, not posted: each line on the first batch of its code the
  // list holds (the first card is sold out, so today's), the line without
  // a card named with its quantity.
  {
    const TLogPPCRec r = take(QStringLiteral("b.zz"), QStringLiteral("3"),
                              {{QStringLiteral("1001"), QStringLiteral("Чай"), 2, 100},
                               {QStringLiteral("1002"), QStringLiteral("Кофе"), 1, 200},
                               {QStringLiteral("1004.5"), QStringLiteral("Соль"), 1, 30},
                               {QStringLiteral("1077"), QStringLiteral("Нет такого"), 1.5, 10}});
    // The database keeps whole goods codes: there the salt's 1004.5 is none.
    EXPECT_EQ(r.Rec.Prim().toStdString(), sql ? "Склад - НЕТ  [4/3] Соль(-1) Нет такого(-1.50) [0]"
                                              : "Склад - НЕТ  [4/3] Нет такого(-1.50) [0]");
    EXPECT_DOUBLE_EQ(r.Rec.SumZ(), -(2 * 100 + 1 * 200 + 1 * 30 + 1.5 * 10));
    ASSERT_GT(r.Rec.DocNom(), 0);
    EXPECT_EQ(linesOf(r.Rec.DocNom()).toStdString(),
              sql ? "1002 -1 200 80, 1001 -2 100 60" : "1002 -1 200 80, 1004.5 -1 30 20, 1001 -2 100 60");
  }
  // The chain's rules: each coffee line raised to its minimum of 5, a line
  // priced 0 takes no batch priced above 0, and the tea sold at 50 is held
  // at the group's limit of 10 % off its price where the database keeps
  // one (a record-file store keeps none).
  globals().ConfigCode = QStringLiteral("Varnet");
  GlobalIni().writeBool(QStringLiteral("AutoPPC"), QStringLiteral("UseMaxSale"), true);
  if (sql) DataModTrade().UpdateProcSale(-1, group, 10);
  {
    const TLogPPCRec r = take(QStringLiteral("c.zz"), QStringLiteral("0"),
                              {{QStringLiteral("1001"), QStringLiteral("Чай"), 1, 50},
                               {QStringLiteral("1002"), QStringLiteral("Кофе"), 2, 200},
                               {QStringLiteral("1002"), QStringLiteral("Кофе даром"), 1, 0}});
    EXPECT_EQ(r.Rec.Prim().toStdString(), " [3/3] Кофе даром(5) [2]");
    ASSERT_GT(r.Rec.DocNom(), 0);
    EXPECT_EQ(linesOf(r.Rec.DocNom()).toStdString(),
              sql ? "1002 5 200 80, 1001 1 90 60" : "1002 5 200 80, 1001 1 50 60");
  }
  globals().ConfigCode.clear();
  // An order of the second account: a transfer from the main warehouse of
  // today's 4 teas left and a coffee by its text code; 1077 falls short.
  {
    const TLogPPCRec r = take(QStringLiteral("d.zz"), QStringLiteral("0"),
                              {{QStringLiteral("1001"), QStringLiteral("Чай"), 6, 100},
                               {QStringLiteral("KF7"), QStringLiteral("Кофе"), 1, 200},
                               {QStringLiteral("1077"), QStringLiteral("Нет такого"), 1, 10}},
                              QStringLiteral("1"));
    EXPECT_EQ(r.Rec.Prim().toStdString(), " [3/3] Чай(2) Нет такого(1) [2]");
    EXPECT_DOUBLE_EQ(r.Rec.SumZ(), 6 * 100 + 1 * 200 + 1 * 10);
    ASSERT_GT(r.Rec.DocNom(), 0);
    EXPECT_EQ(transferLinesOf(r.Rec.DocNom()).toStdString(), "1002 1 200 80, 1001 4 100 60");
  }
}

}  // namespace
}  // namespace lmw::test

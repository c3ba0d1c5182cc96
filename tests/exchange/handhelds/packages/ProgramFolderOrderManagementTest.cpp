// "Управление заказами" and the return requests' journal on a data folder
// the program made itself (goods from 1001, the first card in stock,
// documents of yesterday and today) moved into a new database by its own
// store transfer: a representative's orders and return request taken by the
// order monitor, as the handheld writes them, and the two journals held to
// figures worked by hand. Both read the database only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/autoorder/InfoTP.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "exchange/handhelds/autoorder/ReturnRequests.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/orders/OrderWatchers.h"
#include "model/goods/BzElem.h"
#include "shell/Scheduler.h"
#include "store/NamedLists.h"

namespace lmw::test {
namespace {

class ProgramFolderOrderManagement : public ProgramFolderExchange {
 protected:
  shell::ManualScheduler sched{time.clock};
  QString watched;
  QJsonObject moved;  // the numbers the database gave the folder's invoices
  QString group101;   // the name of the group a new store keeps
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
    group101 = folder["directory"].toObject()["groups"].toObject()["101"].toString().trimmed();
    Globals& g = globals();
    g.FlagAuto = false;
    g.ControlKol = true;
    g.DirMobSyn = tmp.path() + QStringLiteral("/mobsyn");
    shell::setScheduler(&sched);
    watched = tmp.path() + QStringLiteral("/Ivanov");
    QDir().mkpath(watched);
    orders::SaveFolderList(QString(), {watched});
    moved = toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(moved.size(), 3);
    KlientDir().Init();
  }
  void TearDown() override {
    shell::setScheduler(nullptr);
    ProgramFolderExchange::TearDown();
  }
  // An order file as the handheld writes it: its goods (code, quantity,
  // price, the line's note), then its Info: the buyer, the mode, the
  // identifier and the handheld's time.
  void writeHandheldFile(const QString& name, const QString& mode, std::initializer_list<std::array<const char*, 4>> goods) {
    QString x = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n");
    for (const auto& l : goods)
      x += QStringLiteral("  <Baza>\r\n    <Name>%5</Name>\r\n    <OstKol>0</OstKol>\r\n    <Cen>%3</Cen>\r\n"
                          "    <Kol>%2</Kol>\r\n    <Code>%1</Code>\r\n    <Sale>0</Sale>\r\n"
                          "    <Country>%4</Country>\r\n  </Baza>\r\n")
               .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2]), QString::fromUtf8(l[3]),
                    l[0][3] == '1' ? QStringLiteral("Чай") : QStringLiteral("Кофе"));
    x += QStringLiteral("  <Info>\r\n    <DateD>15.03.2024</DateD>\r\n    <DopInfo02>1002</DopInfo02>\r\n"
                        "    <DopInfo03>15.03.2024 9:00:00</DopInfo03>\r\n    <DopInfo05>%1</DopInfo05>\r\n"
                        "    <DopInfo08>%2</DopInfo08>\r\n    <DopInfo10>0</DopInfo10>\r\n"
                        "    <Prim>от представителя</Prim>\r\n  </Info>\r\n</NewDataSet>\r\n")
             .arg(mode, name);
    writeFile(watched + QLatin1Char('/') + name, x.toUtf8());
  }
  void runMonitor() {
    reps::IntakeMonitor m(1, false);
    m.ButTestClick();
    ASSERT_TRUE(m.LastError.isEmpty()) << m.LastError.toStdString();
  }
};

// Three orders of the buyer today: a tea, which the stock supplies; 100
// coffees, of which it supplies its 18; and goods the store has no card of,
// which make no invoice. The week's counters of the buyer's group: 3
// orders, 1 unposted.
TEST_F(ProgramFolderOrderManagement, TheWeeksOrdersOfTheBuyersGroup) {
  writeHandheldFile(QStringLiteral("a.zz"), QStringLiteral("0"), {{"1001", "1", "100", ""}});
  writeHandheldFile(QStringLiteral("b.zz"), QStringLiteral("0"), {{"1002", "100", "200", ""}});
  writeHandheldFile(QStringLiteral("c.zz"), QStringLiteral("0"), {{"1003", "1", "50", ""}});
  ASSERT_NO_FATAL_FAILURE(runMonitor());
  reps::TInfoTP info;
  info.SelDat = QDate(2024, 3, 15);
  info.LoadTeams();
  EXPECT_EQ(info.Teams, QStringList{QStringLiteral("(все)")});  // the new store's groups carry no teams
  info.FillAgents(QStringLiteral("(все)"));
  ASSERT_EQ(info.Agents.size(), 1u);
  EXPECT_EQ(info.Agents[0].Kod, 101);
  EXPECT_EQ(info.InfoCell(1, 0).trimmed(), group101);
  QStringList week;
  for (int col = 2; col < 23; ++col) week << info.InfoCell(col, 0);
  EXPECT_EQ(week.join(',').toStdString(), "3,1,,,,,,,,,,,,,,,,,,,");
  EXPECT_TRUE(info.InfoRed(3, 0));  // the unposted order
  info.FillAgentDocs(101);
  ASSERT_EQ(info.Problems.size(), 1u);
  EXPECT_EQ(info.ProblemCell(1, 0), QStringLiteral("0"));
  EXPECT_EQ(info.ProblemCell(2, 0).trimmed(), QStringLiteral("Покупатель"));
  // The posted two are the buyer's new invoices, numbered after the three
  // the folder brought.
  int32_t highest = 0;
  for (const QJsonValue& v : moved) highest = std::max(highest, int32_t(v.toInt()));
  ASSERT_EQ(info.Docs.size(), 3u);
  QStringList docs;
  for (int r = 0; r < 3; ++r) {
    const int n = info.DocCell(2, r).toInt();
    docs << (n > highest ? QStringLiteral("new") : info.DocCell(2, r)) + '|' + info.DocCell(1, r) + '|' +
                info.DocCell(4, r) + '|' + info.DocCell(5, r).trimmed();
  }
  docs.sort();
  EXPECT_EQ(docs.join('\n').toStdString(),
            "new|15.03.2024|Проведен|Покупатель\n"
            "new|15.03.2024|Проведен|Покупатель\n"
            "|||Покупатель");
  // The goods' sales to the buyer, latest first: today's order and
  // invoice, then yesterday's; the coffee order gave the stock's 18.
  auto sales = [](double code) {
    QStringList out;
    for (const reps::ItemSale& s : reps::SalesOfItem(code, 1002)) out << QString::number(s.Kol) + '@' + QString::number(s.Cen);
    std::sort(out.begin(), out.begin() + std::min<qsizetype>(2, out.size()));
    return out.join(' ').toStdString();
  };
  EXPECT_EQ(sales(1001), "1@100 3@100 5@100");
  EXPECT_EQ(sales(1002), "18@200 2@200");
}

// A return request of the buyer for 2 teas and a coffee taken by the
// monitor into the request tables; in the journal of the representative's
// folder, the tea allowed fills a return invoice of -2 teas at the card's
// price, the forbidden coffee not.
TEST_F(ProgramFolderOrderManagement, AReturnRequestIntoTheReturnInvoice) {
  globals().ConfigCode = QStringLiteral("Varnet");
  TGrupName& e = namedLists().ManagerNames[0];
  e.setKod(1);
  e.setNom(1);
  e.setName(QStringLiteral("Иванов"));
  writeFile(globals().DirCommon + QStringLiteral("/mob.ini"),
            cp::toCp1251(QStringLiteral("[1]\r\nFTPDir=%1\r\n").arg(watched)));
  writeHandheldFile(QStringLiteral("r.zz"), QStringLiteral("5"), {{"1001", "2", "100", "брак"}, {"1002", "1", "200", "срок"}});
  ASSERT_NO_FATAL_FAILURE(runMonitor());
  EXPECT_FALSE(QFile::exists(watched + QStringLiteral("/r.zz")));  // stored
  reps::TMagReturn j;
  j.LoadListDir();
  j.LoadRequests(QDate(2024, 3, 5), QDate(2024, 3, 16), 1);
  ASSERT_EQ(j.Items.size(), 2u);
  QStringList rows;
  for (int r = 0; r < 2; ++r) {
    QStringList c;
    for (int col = 3; col <= 9; ++col) c << j.Cell(col, r).trimmed();
    rows << c.join('|');
  }
  EXPECT_EQ(rows.join('\n').toStdString(),
            "Иванов / ivanov|Покупатель [1002]|Чай [1001]|2|100.00|от представителя брак|Запрет возврата\n"
            "||Кофе [1002]|1|200.00|от представителя срок|Запрет возврата");
  // Another representative's folder lists none.
  reps::TMagReturn other;
  other.LoadRequests(QDate(2024, 3, 5), QDate(2024, 3, 16), 2);
  EXPECT_TRUE(other.Items.empty());

  ASSERT_TRUE(j.SetStatus(0, 1, false));
  reps::TMagReturn again;
  again.LoadRequests(QDate(2024, 3, 5), QDate(2024, 3, 16), 0);
  ASSERT_EQ(again.Items.size(), 2u);
  EXPECT_EQ(again.Cell(9, 0), QStringLiteral("Разрешен возврат"));
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  nk.StGBazaSetData();
  ASSERT_GT(nk.StGBaza().Count(), 0);
  EXPECT_TRUE(again.FillReturnInvoice(0, nk).isEmpty());
  EXPECT_EQ(nk.zn.kod(), 1002);
  QStringList sel;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    const TBzElem& b = *nk.StGBaza().As<TBzElem>(i);
    if (b.KeySel) sel << QString::number(b.b.model()) + ':' + QString::number(b.KolSel) + '@' + QString::number(b.CenSel);
  }
  EXPECT_EQ(sel.join(' ').toStdString(), "1001:-2@100");
}

}  // namespace
}  // namespace lmw::test

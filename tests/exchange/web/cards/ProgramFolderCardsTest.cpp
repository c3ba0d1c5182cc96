// The discount cards' exchanges on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today): a shop "М01" sells 2 teas and a coffee on a cash invoice with a
// buyer's card of 10 % asked from a loopback card server, as the cash
// invoice does; the card-sale journal and the sales log that sale wrote
// (read by the fixture's own struct reader) go to the card server, the
// server's check makes a lost record unsent again, the card's statistics
// and the journal's view count the sale, a CRM record of the sale goes to
// the server and comes back, and the central workplace (the folder moved
// into a new database) fetches the log the shop sent and lists the sale,
// against figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/cash/DisCard.h"
#include "docs/cash/NaklNal.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/cards/CardSync.h"
#include "exchange/web/cards/Crm.h"
#include "exchange/web/cards/DiscountJournal.h"
#include "exchange/web/cards/RealTime.h"
#include "exchange/web/post/ServicePost.h"
#include "model/goods/BzElem.h"
#include "platform/HttpLoopback.h"
#include "platform/net/HttpClient.h"
#include "store/FileTable.h"

namespace lmw::test {
namespace {

class ProgramFolderCards : public ProgramFolderExchange {
 protected:
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    Globals& g = globals();
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = false;
    g.UseServerR = false;
    g.DiscountServerR.clear();
  }
  // Today's cash sale of 2 teas and a coffee with the card the server names
  // at 10 %, entered as the cash invoice enters it, saved and posted; its
  // number.
  int32_t sellWithTheCard() {
    LoopbackHttp cards({{200, "<xml></xml>"}, {200, cp::toCp1251(QStringLiteral("10;Петров П.П.;1;x;y;3000555;"))}});
    globals().DiscountServer = cards.host();
    TStGCollect baza, body;
    TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.ZagSheetExit();
    for (int i = 0; i < nk.StGBaza().Count(); ++i) {
      const double code = nk.BazaItem(i)->b.model();
      if (code == 1001) nk.InBzGrid(7, i, QStringLiteral("2"));
      if (code == 1002) nk.InBzGrid(7, i, QStringLiteral("1"));
    }
    cardUiHooks().entry = [](bool, QString& t, bool& admin) {
      t = QStringLiteral("card3000555");
      admin = false;
      return true;
    };
    net::HttpClient http;
    DiscountSale(nk, http, 0);  // the rounding to hundreds answered No
    cardUiHooks() = {};
    // The new invoice asks for the chain's promotions first (none), then the
    // card's discount.
    const std::vector<HttpSeen> seen = cards.seen();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back().target, QByteArray("/index.php?action=info_sale_2020&number=3000555&tel=0"));
    EXPECT_EQ(nk.zn.dop_sf_n(), 3000555);
    nk.BazaSheetExit();
    EXPECT_EQ(nk.StGBody().Count(), 2);
    nk.SaveClick();
    EXPECT_TRUE(nk.zn.f2());
    nk.WorkClick();
    EXPECT_TRUE(nk.zn.f1());
    return nk.zn.n();
  }
  // A journal of the folder as the fixture's struct reader reads it, one
  // line a record of the named fields joined by "|", sorted.
  static QStringList journal(const char* kind, const QString& path, const QStringList& fields) {
    const QJsonObject o =
        QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("cards.py")), QStringLiteral("read"),
                                            QString::fromLatin1(kind), path}))
            .object();
    QStringList out;
    for (const QJsonValue& v : o.value(QStringLiteral("records")).toArray()) {
      QStringList f;
      for (const QString& n : fields) f << v.toObject().value(n).toVariant().toString();
      out << f.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
  }
  // A part of a seen form, "<absent>" when it is not there.
  static QString cardsPart(const HttpSeen& s, const char* name) {
    const HttpPart* p = s.part(QByteArray(name));
    return p ? cp::fromCp1251(p->data) : QStringLiteral("<absent>");
  }
};

TEST_F(ProgramFolderCards, TheCardSaleOfTheTillGoesToTheServerAndIsCounted) {
  const int32_t n = sellWithTheCard();
  // By hand: yesterday's invoice 1, today's 2 and 3, this one 4; the prices
  // less 10 % rounded to tens: tea 90, coffee 180.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(journal("dissale", fileTable().dissale.path,
                    {"number", "typecard", "code_shop", "dat", "docum", "name", "code1", "count", "sum", "proc",
                     "FlagLoad"}),
            (QStringList{QStringLiteral("3000555|1|М01|2024-03-15 10:00:00|4|Кофе|1002|1|180|10|0"),
                         QStringLiteral("3000555|1|М01|2024-03-15 10:00:00|4|Чай|1001|2|180|10|0")}));

  // The journal sent, a record a request, both answered "1".
  QStringList memo;
  const auto into = [&](const QString& l) { memo << l; };
  {
    LoopbackHttp server({{200, "1"}});
    globals().DiscountServer = server.host();
    net::HttpClient http;
    web::TCardSync sync(http);
    sync.SendJournal(into);
    const std::vector<HttpSeen> seen = server.seen();
    ASSERT_EQ(seen.size(), 2u) << memo.join('\n').toStdString();
    QStringList sent;
    for (const HttpSeen& s : seen) {
      EXPECT_EQ(s.path, QByteArray("/index.php"));
      QStringList f;
      for (const char* name :
           {"action", "number", "typecard", "docum", "dat", "code_shop", "name", "code1", "count", "sum", "proc"})
        f << cardsPart(s, name);
      sent << f.join(QLatin1Char('|'));
    }
    sent.sort();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("insert_sale|3000555|1|4|2024-03-15 10:00:00|М01|Кофе|1002|1|180.00|10"),
                                 QStringLiteral("insert_sale|3000555|1|4|2024-03-15 10:00:00|М01|Чай|1001|2|180.00|10")}));
    EXPECT_EQ(journal("dissale", fileTable().dissale.path, {"code1", "FlagLoad"}),
              (QStringList{QStringLiteral("1001|1"), QStringLiteral("1002|1")}));
  }
  // The server holds only the tea: the coffee's record is made unsent and
  // goes again, alone.
  {
    LoopbackHttp server({{200, cp::toCp1251(QStringLiteral("\"=4=2024-03-15 10:00:00=3000555=1001=2=\""))}, {200, "1"}});
    globals().DiscountServer = server.host();
    net::HttpClient http;
    web::TCardSync sync(http);
    ASSERT_TRUE(sync.CheckSync());
    EXPECT_EQ(journal("dissale", fileTable().dissale.path, {"code1", "FlagLoad"}),
              (QStringList{QStringLiteral("1001|1"), QStringLiteral("1002|0")}));
    sync.SendJournal(into);
    const std::vector<HttpSeen> seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(cardsPart(seen[0], "sel_code_shop"), QStringLiteral("М01"));
    EXPECT_EQ(cardsPart(seen[1], "code1"), QStringLiteral("1002"));
  }
  // The card's statistics: two sales of 180, each 20 of discount
  // (180 × 10 / 90).
  const web::TCardStats st = web::CardStats(3000555);
  EXPECT_EQ(st.count, 2);
  EXPECT_DOUBLE_EQ(st.sum, 360);
  EXPECT_DOUBLE_EQ(st.discount, 40);
  web::TJournalFilter f;
  f.from = fromQDate(QDate(2024, 3, 15));
  f.to = fromQDate(QDate(2024, 3, 16));
  const web::TJournalView view = web::LoadJournalView(f, true);
  EXPECT_EQ(view.rows.size(), 2u);
  ASSERT_EQ(view.rating.size(), 1u);
  EXPECT_DOUBLE_EQ(view.rating[0].SumSale, 40);
  EXPECT_EQ(view.shops, QStringList{QStringLiteral("М01")});
}

// The shop's sales log of the sale goes to the server; the central
// workplace on the database fetches what the server kept of it and lists
// the sale. By hand: tea 2 at 90 (shown 100), coffee 1 at 180 (shown 200):
// sold 360, shown 400, 3 pieces.
TEST_F(ProgramFolderCards, TheShopsLogReachesTheCentralWorkplacesRealTimeList) {
  ASSERT_EQ(sellWithTheCard(), 4);
  EXPECT_EQ(journal("nkllog", fileTable().nkl_log.path,
                    {"Code1", "NameT", "Count", "RCen", "UCen", "ZCen", "WorkCode", "Dat", "DocNom", "KlCode",
                     "CardNom", "CardType", "CardProc", "CodeTT", "FlagLoad"}),
            (QStringList{QStringLiteral("1001|Чай|2|90|100|40|1|2024-03-15 00:00:00|4|1001|3000555|1|10|М01|0"),
                         QStringLiteral("1002|Кофе|1|180|200|80|1|2024-03-15 00:00:00|4|1001|3000555|1|10|М01|0")}));
  QStringList memo;
  std::vector<HttpSeen> sent;
  {
    LoopbackHttp server({{200, "1"}});
    globals().DiscountServer = server.host();
    net::HttpClient http;
    web::TCardSync(http).SendLog([&](const QString& l) { memo << l; });
    sent = server.seen();
  }
  ASSERT_EQ(sent.size(), 2u) << memo.join('\n').toStdString();
  EXPECT_EQ(journal("nkllog", fileTable().nkl_log.path, {"Code1", "FlagLoad"}),
            (QStringList{QStringLiteral("1001|1"), QStringLiteral("1002|1")}));
  // The server keeps what it took and gives it back to the central
  // workplace's fetch, under its own numbers.
  QString rows;
  int id = 0;
  for (const HttpSeen& s : sent) {
    EXPECT_EQ(s.path, QByteArray("/save-nkl.php"));
    EXPECT_EQ(cardsPart(s, "action"), QStringLiteral("insert_log"));
    rows += QStringLiteral("<row><ID>%1</ID><ts>2024-03-15 10:05:00</ts>").arg(++id);
    for (const char* name : {"workcode", "dat", "docnom", "klcode", "klname", "cardnom", "cardtype", "cardproc",
                             "codett", "prim", "datwork", "code1", "code2", "namet", "count", "rcen", "ucen", "scen",
                             "zcen", "uid"})
      rows += QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(name), cardsPart(s, name).toHtmlEscaped());
    rows += QStringLiteral("</row>");
  }
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  Globals& g = globals();
  g.DiscountRoot = true;
  g.DiscountShopCode.clear();
  LoopbackHttp server({{200, cp::toCp1251(QStringLiteral("<xml>") + rows + QStringLiteral("</xml>"))}});
  g.DiscountServer = server.host();
  web::ServicePost post;
  const web::TLogFetch fetched = web::FetchSalesLog(post);
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.rows, 2u);
  EXPECT_EQ(server.seen().at(0).part("maxid")->data, QByteArray("0"));
  const web::TRealTimeList l =
      web::LoadRealTime(fromQDate(QDate(2024, 3, 15)), fromQDate(QDate(2024, 3, 16)), {}, {QStringLiteral("М01")}, false);
  ASSERT_EQ(l.rows.size(), 2u);
  EXPECT_DOUBLE_EQ(l.sumSale, 360);
  EXPECT_DOUBLE_EQ(l.sumShow, 400);
  EXPECT_DOUBLE_EQ(l.count, 3);
  QStringList lines;
  for (const TNklLogElem& e : l.rows)
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(e.Rec.CodeTT().trimmed())
                 .arg(e.Rec.DocNom())
                 .arg(e.Rec.CardNom())
                 .arg(e.Rec.NameT().trimmed())
                 .arg(e.Rec.Count())
                 .arg(e.Rec.RCen());
  lines.sort();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("М01 4 3000555 Кофе 1 180"), QStringLiteral("М01 4 3000555 Чай 2 90")}));
  // Another shop's filter lists nothing.
  EXPECT_TRUE(web::LoadRealTime(fromQDate(QDate(2024, 3, 15)), fromQDate(QDate(2024, 3, 16)), {},
                                {QStringLiteral("М02")}, false)
                  .rows.empty());
}

// A CRM record of the sale, kept on the server: the shop's insert carries
// its shop, and the list of the shop's records filters by kind and text.
TEST_F(ProgramFolderCards, ACrmRecordOfTheSaleGoesToTheServerAndIsListed) {
  ASSERT_EQ(sellWithTheCard(), 4);
  TRecCRM r;
  r.Shop = globals().DiscountShopCode;
  r.Dat = fromQDate(QDate(2024, 3, 15));
  r.TovName = QStringLiteral("Чай 1001");
  r.Work = QStringLiteral("продажа");
  r.Prim = QStringLiteral("карта 3000555");
  r.FIO = QStringLiteral("Петров П.П.");
  r.Tel = QStringLiteral("9161234567");
  r.DepoSum = 180;
  r.DepoDat = r.Dat;
  LoopbackHttp server({{200, "1"}});
  globals().DiscountServer = server.host();
  web::ServicePost post;
  ASSERT_TRUE(web::CrmInsert(post, r));
  const HttpSeen in = server.seen().at(0);
  EXPECT_EQ(in.path, QByteArray("/save-crm.php"));
  EXPECT_EQ(cardsPart(in, "ID"), QStringLiteral("null"));
  EXPECT_EQ(cardsPart(in, "shop"), QStringLiteral("М01"));
  EXPECT_EQ(cardsPart(in, "dat"), QStringLiteral("2024-03-15"));
  EXPECT_EQ(cardsPart(in, "depo_sum"), QStringLiteral("180.00"));
  // The server's select gives back what it took, beside a call of
  // yesterday.
  QString row = QStringLiteral("<row><ID>7</ID>");
  for (const char* name : {"shop", "dat", "tov_name", "work", "prim", "fio", "tel", "depo_sum", "depo_dat"})
    row += QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(name), cardsPart(in, name));
  row += QStringLiteral("</row>");
  const QString reply = QStringLiteral("<xml>") + row +
                        QStringLiteral("<row><ID>6</ID><shop>М01</shop><dat>2024-03-14</dat><tov_name>Кофе</tov_name>"
                                       "<work>звонок</work><fio>Иванов</fio><tel>1</tel><depo_sum>0</depo_sum>"
                                       "<depo_dat>2024-03-14</depo_dat></row></xml>");
  LoopbackHttp list({{200, cp::toCp1251(reply)}});
  globals().DiscountServer = list.host();
  QStringList protocol;
  web::ServicePost listPost;
  web::TCrmQuery q;
  q.from = fromQDate(QDate(2024, 3, 1));
  q.to = fromQDate(QDate(2024, 3, 16));
  const web::TCrmList all = web::CrmSelect(listPost, q, [&](const QString& l) { protocol << l; });
  ASSERT_TRUE(all.ok);
  ASSERT_EQ(all.rows.size(), 2u);
  EXPECT_EQ(all.rows[0].ID, 7);  // the latest first
  EXPECT_EQ(all.rows[0].TovName, QStringLiteral("Чай 1001"));
  EXPECT_DOUBLE_EQ(all.rows[0].DepoSum, 180);
  EXPECT_EQ(cardsPart(list.seen().at(0), "shop"), QStringLiteral("М01"));
  EXPECT_EQ(protocol, QStringList{QStringLiteral("Данные успешно получены. Кол-во записей = 2")});
  q.kinds = QStringList{QStringLiteral("продажа")};
  q.find = QStringLiteral("петров");
  const web::TCrmList sold = web::CrmSelect(listPost, q, {});
  ASSERT_EQ(sold.rows.size(), 1u);
  EXPECT_EQ(sold.rows[0].ID, 7);
}

}  // namespace
}  // namespace lmw::test

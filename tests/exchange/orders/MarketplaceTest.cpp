// Marketplace orders on the embedded database: an Ozon export written by
// Python's csv module (a quoted name holding ";", one holding blanks) and a
// WB workbook by openpyxl loaded into the order list; new shipments made
// into posted invoices through the article map, the line totals kept; lines
// set aside, unmapped articles, a second load keeping the invoice numbers,
// the stickers reaching the invoice, the window from its menu row.
#include <gtest/gtest.h>

#include <cmath>

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>

#include "OrderTestSupport.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/DataModServices.h"
#include "db/SqlServices.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/OrderStorage.h"
#include "exchange/orders/marketplace/Marketplace.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "exchange/orders/ui/FormOzon.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "support/DocSqlFixture.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::orders;

TEST(MarketLines, SplitAtSemicolonsOutsideQuotesOnly) {
  EXPECT_EQ(SplitMarketLine(QStringLiteral("1;\"Чай; зелёный\";Кофе молотый;\"а \"\"б\"\"\";")),
            (QStringList{QStringLiteral("1"), QStringLiteral("Чай; зелёный"), QStringLiteral("Кофе молотый"),
                         QStringLiteral("а \"б\""), QString()}));
  EXPECT_DOUBLE_EQ(MarketNumber(QStringLiteral(" 1 200,50 ")), 1200.5);
  EXPECT_DOUBLE_EQ(MarketNumber(QStringLiteral("abc")), 0);
  const auto e = ParseGoodsList(QStringLiteral("1045/6+2210+77/0+x/2,5"));
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].code, 1045);
  EXPECT_DOUBLE_EQ(e[0].factor, 6);
  EXPECT_DOUBLE_EQ(e[1].factor, 1);
  EXPECT_DOUBLE_EQ(e[2].factor, 1);  // a zero factor is 1
  EXPECT_EQ(e[3].code, 0);
  EXPECT_DOUBLE_EQ(e[3].factor, 2.5);
}

// Codes and factors beyond plain digits: blanks, signs, long and
// overflowing codes, fractions.
TEST(MarketLines, GoodsListCodesAndFactorsOfEveryShape) {
  const struct {
    const char* value;
    int32_t code;
    double factor;
  } cases[] = {{" 12 /3", 12, 3},          {"+5/2", 5, 2},           {"-7/4", -7, 4},
               {"1234567890/1", 1234567890, 1}, {"99999999999/1", 0, 1}, {"0012/0012", 12, 12},
               {"7/ 2", 7, 2},           {"7/1.5", 7, 1.5},        {"7/x", 7, 1},
               {"7/-2", 7, -2},          {"1e3/2", 0, 2},          {"7/1e1", 7, 10},
               {"123456789/987654321", 123456789, 987654321}, {"7/1234567890", 7, 1234567890},
               {"0/0", 0, 1},            {"7/", 7, 1},             {"/2", 0, 2},
               {"7/0000000002", 7, 2},   {"0000000007/3", 7, 3},   {"7//2", 7, 1}};
  for (const auto& c : cases) {
    const auto e = ParseGoodsList(QString::fromLatin1(c.value));
    ASSERT_EQ(e.size(), 1u) << c.value;
    EXPECT_EQ(e[0].code, c.code) << c.value;
    EXPECT_DOUBLE_EQ(e[0].factor, c.factor) << c.value;
  }
}

// The parts of a goods list: empty ones dropped, blank ones a code 0, the
// first "/" of a part its factor's start, blanks at either edge trimmed.
TEST(MarketLines, GoodsListPartsOfEveryShape) {
  const struct {
    const char16_t* value;
    std::vector<std::pair<int32_t, double>> entries;  // code, factor
  } cases[] = {{u"7/2/3", {{7, 1}}},
               {u"++5++", {{5, 1}}},
               {u" + 7 ", {{7, 1}}},
               {u"\u00A07\u00A0/2", {{7, 2}}},
               {u"5+ +6", {{5, 1}, {0, 1}, {6, 1}}},
               {u"\t9/3\t", {{9, 3}}},
               {u"/4", {{0, 4}}},
               {u"8/", {{8, 1}}},
               {u"", {}},
               {u"1045/6+2210/0,5", {{1045, 6}, {2210, 0.5}}}};
  for (const auto& c : cases) {
    const QString value = QString::fromUtf16(c.value);
    const auto e = ParseGoodsList(value);
    ASSERT_EQ(e.size(), c.entries.size()) << value.toStdString();
    for (size_t i = 0; i < e.size(); ++i) {
      EXPECT_EQ(e[i].code, c.entries[i].first) << value.toStdString();
      EXPECT_DOUBLE_EQ(e[i].factor, c.entries[i].second) << value.toStdString();
    }
  }
}

TEST(MarketLines, AnInvoiceLineKeepsTheTotalOfItsOrderLine) {
  struct Case {
    const char* map;
    double kol, cen;
    std::vector<std::pair<double, double>> lines;  // quantity, price
  } cases[] = {
      {"1045/6", 2, 1200, {{12, 100}}},
      {"1045+2210", 1, 300, {{1, 150}, {1, 150}}},
      {"1045/0", 3, 90, {{3, 30}}},
  };
  for (const Case& c : cases) {
    TRecOzon r;
    r.Kol = c.kol;
    r.Cen = c.cen;
    r.PackNum = QStringLiteral("P-1");
    const auto lines = InvoiceLinesOf(r, QString::fromLatin1(c.map));
    ASSERT_EQ(lines.size(), c.lines.size()) << c.map;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_DOUBLE_EQ(lines[i].tl.kol(), c.lines[i].first) << c.map;
      EXPECT_DOUBLE_EQ(lines[i].tl.czg(), c.lines[i].second) << c.map;
      EXPECT_EQ(lines[i].tl.name2(), QStringLiteral("P-1"));
    }
  }
}

// The shipments as the invoice maker receives them, worked out by hand: the
// first entry of an article counts, its value trimmed; a shipment's lines
// join its first new line wherever they lie in the list (a line set aside
// too); unmapped lines are marked each time they are met; a shipment whose
// invoice fails is tried again from its next line.
TEST(MarketLines, ShipmentsReachTheInvoiceMakerAsWorkedOutByHand) {
  StoreFolder folder;
  globals().FlagSQL = false;
  SaveArticleMap({{QStringLiteral("A"), QStringLiteral("10/2+20")},
                  {QStringLiteral("B"), QStringLiteral(" 30 ")},
                  {QStringLiteral("A"), QStringLiteral("99")},
                  {QStringLiteral("E"), QStringLiteral("   ")}});
  const struct {
    const char *pack, *art;
    double kol, cen;
    int32_t docN;
    uint8_t shop;
  } rows[] = {{"P1", "A", 2, 60, 0, 1}, {"P2", "B", 1, 10, 0, 2}, {"P1", "X", 1, 5, 0, 1}, {"P1", "B", 3, 30, -1, 1},
              {"P2", "E", 1, 1, 0, 2},  {"P3", "B", 1, 7, 0, 1},  {"P3", "A", 1, 3, 0, 1},  {"P4", "B", 0, 5, 0, 1}};
  std::vector<TRecOzon> list;
  for (const auto& r : rows) {
    TRecOzon o;
    o.PackNum = QString::fromLatin1(r.pack);
    o.Art = QString::fromLatin1(r.art);
    o.Kol = r.kol;
    o.Cen = r.cen;
    o.DocN = r.docN;
    o.ShopCode = r.shop;
    list.push_back(o);
  }
  struct Line {
    double nn;
    double kol, czg;
    QString pack;
  };
  struct Call {
    int32_t buyer;
    std::vector<Line> lines;
  };
  const std::vector<Call> expected = {
      {11, {{10, 4, 7.5, "P1"}, {20, 2, 15, "P1"}, {30, 3, 10, "P1"}}},
      {22, {{30, 1, 10, "P2"}}},
      {11, {{30, 1, 7, "P3"}, {10, 2, 0.75, "P3"}, {20, 1, 1.5, "P3"}}},
      {11, {{10, 2, 0.75, "P3"}, {20, 1, 1.5, "P3"}}},
      {11, {{30, 0, 0, "P4"}}},
  };
  MarketSettings s;
  s.KlCode = 11;
  s.KlCodeWB = 22;
  std::vector<Call> calls;
  const int made = ProcessNewOrders(list, LoadArticleMap(), s, [&](std::vector<TNkElem>& lines, int32_t buyer) {
    Call c{buyer, {}};
    for (const TNkElem& e : lines) c.lines.push_back({e.tl.nn(), e.tl.kol(), e.tl.czg(), e.tl.name2()});
    calls.push_back(c);
    return calls.size() == 3 ? int32_t(0) : int32_t(100 + calls.size());  // the third fails
  });
  EXPECT_EQ(made, 4);
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t c = 0; c < calls.size(); ++c) {
    EXPECT_EQ(calls[c].buyer, expected[c].buyer) << c;
    ASSERT_EQ(calls[c].lines.size(), expected[c].lines.size()) << c;
    for (size_t i = 0; i < calls[c].lines.size(); ++i) {
      EXPECT_DOUBLE_EQ(calls[c].lines[i].nn, expected[c].lines[i].nn) << c << ' ' << i;
      EXPECT_DOUBLE_EQ(calls[c].lines[i].kol, expected[c].lines[i].kol) << c << ' ' << i;
      EXPECT_DOUBLE_EQ(calls[c].lines[i].czg, expected[c].lines[i].czg) << c << ' ' << i;
      EXPECT_EQ(calls[c].lines[i].pack, expected[c].lines[i].pack) << c << ' ' << i;
    }
  }
  const QString none = QStringLiteral("Не найден артикул товара"), failed = QStringLiteral("Ошибка при заполнении накладной");
  const std::pair<int32_t, QString> outcome[] = {{101, QString()}, {102, QString()}, {0, none},      {101, QString()},
                                                 {0, none},        {0, failed},     {104, QString()}, {105, QString()}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].DocN, outcome[i].first) << i;
    EXPECT_EQ(list[i].Info, outcome[i].second) << i;
  }
}

// Thousands of articles and shipments (lookups that share slots, articles
// a map holds twice, blank and missing ones, Cyrillic texts, lines set
// aside or invoiced before, failing invoices) reach the invoice maker as the
// rules give them line by line: the first map entry of an article, found by
// a walk of the map; a shipment's later lines found by a walk of the list.
TEST(MarketLines, ManyArticlesAndShipmentsAsTheRulesGiveThemLineByLine) {
  StoreFolder folder;
  globals().FlagSQL = false;
  uint32_t seed = 7;
  const auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  const auto article = [](uint32_t k) {
    return k % 5 == 0 ? QStringLiteral("Арт-%1").arg(k) : QStringLiteral("ART-%1").arg(k);
  };
  ArticleMap map;
  for (uint32_t k = 0; k < 2500; ++k) {
    QString value = k % 11 == 0 ? QStringLiteral("  ") : QStringLiteral("%1/%2+%3").arg(1 + k).arg(k % 4).arg(7 + k % 90);
    map.emplace_back(article(k), value);
    if (k % 13 == 0) map.emplace_back(article(k), QStringLiteral("999"));  // a later entry never counts
  }
  std::vector<TRecOzon> list;
  for (int i = 0; i < 4000; ++i) {
    TRecOzon o;
    o.PackNum = QStringLiteral("P%1").arg(rnd(900));
    o.Art = article(rnd(2700));  // past 2500: no entry
    o.Kol = 1 + rnd(3);
    o.Cen = 10 + rnd(50);
    const uint32_t d = rnd(20);
    o.DocN = d == 0 ? -1 : d == 1 ? 5 : 0;
    o.ShopCode = uint8_t(1 + rnd(2));
    list.push_back(o);
  }
  const QString none = QStringLiteral("Не найден артикул товара"), failed = QStringLiteral("Ошибка при заполнении накладной");
  MarketSettings s;
  s.KlCode = 11;
  s.KlCodeWB = 22;
  const auto docOf = [](size_t call) { return call % 7 == 3 ? int32_t(0) : int32_t(1000 + call); };

  std::vector<TRecOzon> want = list;
  std::vector<QByteArray> wantCalls;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i].DocN != 0) continue;
    if (ArticleValue(map, want[i].Art).isEmpty()) {
      want[i].Info = none;
      continue;
    }
    std::vector<size_t> group{i};
    for (size_t j = i + 1; j < want.size(); ++j) {
      if (want[j].PackNum != want[i].PackNum) continue;
      if (ArticleValue(map, want[j].Art).isEmpty())
        want[j].Info = none;
      else
        group.push_back(j);
    }
    QByteArray call = QByteArray::number(want[i].ShopCode == 2 ? s.KlCodeWB : s.KlCode) + ':';
    for (size_t k : group) {
      TRecOzon r = want[k];
      r.PackNum = want[i].PackNum;
      for (const TNkElem& e : InvoiceLinesOf(r, ArticleValue(map, r.Art)))
        call += QByteArray(reinterpret_cast<const char*>(e.tl.data()), Prihod_2::kSize);
    }
    const int32_t doc = docOf(wantCalls.size() + 1);
    wantCalls.push_back(call);
    for (size_t k : group) {
      if (doc >= 1) {
        want[k].DocN = doc;
        want[k].Info.clear();
      } else {
        want[k].Info = failed;
      }
    }
  }

  std::vector<QByteArray> calls;
  ProcessNewOrders(list, map, s, [&](std::vector<TNkElem>& lines, int32_t buyer) {
    QByteArray call = QByteArray::number(buyer) + ':';
    for (const TNkElem& e : lines) call += QByteArray(reinterpret_cast<const char*>(e.tl.data()), Prihod_2::kSize);
    calls.push_back(call);
    return docOf(calls.size());
  });
  ASSERT_EQ(calls.size(), wantCalls.size());
  for (size_t c = 0; c < calls.size(); ++c) ASSERT_TRUE(calls[c] == wantCalls[c]) << c;
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].DocN, want[i].DocN) << i;
    EXPECT_EQ(list[i].Info, want[i].Info) << i;
  }
}

// Every invoice line's record, byte for byte, is the one the record's own
// setters make of the order line: figures that repeat, that differ in their
// last bit, zeros of both signs, many distinct ones; shipment numbers empty,
// long (cut at the field), Cyrillic and with characters the page lacks.
TEST(MarketLines, EveryInvoiceLineRecordIsTheOneItsSettersMake) {
  StoreFolder folder;
  globals().FlagSQL = false;
  const ArticleMap map = {{QStringLiteral("A"), QStringLiteral("1045/6+2210")},
                          {QStringLiteral("B"), QStringLiteral("77/0,5")},
                          {QStringLiteral("C"), QStringLiteral("5/3+6/0+7/2.25")}};
  const QString packs[] = {QString(), QStringLiteral("P1"), QString(200, QChar(u'Ж')) + QStringLiteral("x"),
                           QStringLiteral("Отпр-日本-€-№"), QString(156, QLatin1Char('9')),
                           QString(157, QLatin1Char('8'))};
  const double figures[] = {0, -0.0, 1, 1, 2.5, 1e-7, 123456.789, 0.1 + 0.2, 0.3, -4, 1e15, 7};
  std::vector<TRecOzon> list;
  for (int i = 0; i < 240; ++i) {
    TRecOzon o;
    o.PackNum = packs[size_t(i) % std::size(packs)];
    o.Art = QString(QChar(u'A' + i % 3));
    // Past the figures above, each line's own: some apart only in middle
    // bits of their mantissa, the rest apart everywhere.
    if (i < 120) {
      o.Kol = figures[size_t(i) % std::size(figures)];
      o.Cen = figures[size_t(i / 3) % std::size(figures)];
    } else if (i < 180) {
      o.Kol = 1 + std::ldexp(double(i - 120), -40);
      o.Cen = 0.37 * i;
    } else {
      o.Kol = 0.37 * i;
      o.Cen = 1000.0 / i;
    }
    list.push_back(o);
  }
  // The lines as the invoice maker must get them: each shipment at its first
  // line, its lines in list order, an entry a line.
  std::vector<QByteArray> expected;
  std::vector<bool> taken(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    if (taken[i]) continue;
    for (size_t j = i; j < list.size(); ++j) {
      if (taken[j] || list[j].PackNum != list[i].PackNum) continue;
      taken[j] = true;
      const TRecOzon& r = list[j];
      const auto entries = ParseGoodsList(ArticleValue(map, r.Art));
      for (const ArticleEntry& e : entries) {
        TNkElem x;
        x.tl.setNn(e.code);
        x.tl.setKol(r.Kol * e.factor);
        const double units = r.Kol * double(entries.size()) * e.factor;
        x.tl.setCzg(units == 0 ? 0 : r.Cen / units);
        x.tl.setName2(r.PackNum.left(156));
        expected.emplace_back(reinterpret_cast<const char*>(x.tl.data()), Prihod_2::kSize);
      }
    }
  }
  std::vector<QByteArray> got;
  const MarketSettings s;
  ProcessNewOrders(list, map, s, [&](std::vector<TNkElem>& lines, int32_t) {
    for (const TNkElem& e : lines) got.emplace_back(reinterpret_cast<const char*>(e.tl.data()), Prihod_2::kSize);
    return int32_t(1);
  });
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    qsizetype at = 0;  // the first byte that differs, for the message
    while (at < got[i].size() && got[i][at] == expected[i][at]) ++at;
    EXPECT_EQ(at, Prihod_2::kSize) << "line " << i;
  }
  // The order line alone gives the same records.
  for (int i : {0, 2, 3, 5, 7}) {
    const auto lines = InvoiceLinesOf(list[size_t(i)], ArticleValue(map, list[size_t(i)].Art));
    TNkElem x;
    x.tl.setName2(list[size_t(i)].PackNum.left(156));
    for (const TNkElem& e : lines) EXPECT_EQ(e.tl.name2Bytes(), x.tl.name2Bytes()) << i;
  }
}

class Marketplace : public DocSqlFixture {
 protected:
  QTemporaryDir files;
  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    // The shared folder of the article map and the logs: the test's own.
    g.DirCommon = files.path();
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefKodPl = 1001;
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
    addGoods({10450, QStringLiteral("Чай")}, 0, 100);
    addGoods({22100, QStringLiteral("Кофе")}, 0, 100);
    DataMod().DisConnectDB();
    InstallDataModServices();  // the window locks of the database
    SaveArticleMap({{QStringLiteral("A1"), QStringLiteral("10450/6")},
                    {QStringLiteral("A2"), QStringLiteral("10450+22100")},
                    {QStringLiteral("A3"), QStringLiteral("10450/0")}});
  }
  void TearDown() override {
    setSqlServices(nullptr);
    DocSqlFixture::TearDown();
  }
  QString ozonFile(const QString& rows) {
    const QString path = files.filePath(QStringLiteral("ozon.csv"));
    python(QStringLiteral("import csv,sys\n"
                          "w=csv.writer(open(sys.argv[1],'w',encoding='utf-8',newline=''),delimiter=';')\n"
                          "w.writerow(['Номер заказа','Номер отправления','Принят в обработку','OZON id',"
                          "'Наименование товара','Артикул','Количество','Итоговая стоимость товара','Сумма отправления'])\n"
                          "for r in eval(sys.argv[2]): w.writerow(r)\n"),
           {path, rows});
    return path;
  }
  static std::vector<TRecOzon> list() { return LoadOrderList(QDate(2024, 3, 1), QDate(2024, 4, 1)); }
  static const TRecOzon* line(const std::vector<TRecOzon>& l, const char* pack, const char* art) {
    for (const TRecOzon& r : l)
      if (r.PackNum == QLatin1String(pack) && r.Art == QLatin1String(art)) return &r;
    return nullptr;
  }
};

TEST_F(Marketplace, NewShipmentsBecomeInvoicesThroughTheArticleMap) {
  const QString csv = ozonFile(QStringLiteral(
      "[['Z1','P1','2024-03-05 14:20:00','11','Чай; пачка','A1','2','1200','1200'],"
      "['Z2','P2','2024-03-05 14:21:00','12','Чай и кофе набор','A2','1','300','300'],"
      "['Z3','P3','2024-03-05 14:22:00','13','Чай','A3','1','50','80'],"
      "['Z3','P3','2024-03-05 14:22:00','14','Неизвестное','ZZ','1','30','80']]"));
  LoadOzonFile(csv);
  std::vector<TRecOzon> l = list();
  ASSERT_EQ(l.size(), 4u);
  const TRecOzon* p1 = line(l, "P1", "A1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->TovName, QStringLiteral("Чай; пачка"));
  EXPECT_EQ(p1->ShopID, 11);
  EXPECT_EQ(toQDateTime(p1->Dat), QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
  EXPECT_EQ(line(l, "P2", "A2")->TovName, QStringLiteral("Чай и кофе набор"));

  const MarketSettings s = ReadMarketSettings();
  EXPECT_EQ(ProcessNewOrders(l, LoadArticleMap(), s), 3);
  l = list();
  const int32_t n1 = line(l, "P1", "A1")->DocN, n2 = line(l, "P2", "A2")->DocN, n3 = line(l, "P3", "A3")->DocN;
  EXPECT_GT(n1, 0);
  EXPECT_GT(n2, 0);
  EXPECT_GT(n3, 0);
  EXPECT_EQ(line(l, "P3", "ZZ")->DocN, 0);
  EXPECT_EQ(line(l, "P3", "ZZ")->Info, QStringLiteral("Не найден артикул товара"));
  const auto i1 = invoiceLines(n1);
  ASSERT_EQ(i1.size(), 1u);
  EXPECT_DOUBLE_EQ(i1[0].nn(), 10450);
  EXPECT_DOUBLE_EQ(i1[0].kol(), 12);
  EXPECT_DOUBLE_EQ(i1[0].czg(), 100);
  const auto i2 = invoiceLines(n2);
  ASSERT_EQ(i2.size(), 2u);
  EXPECT_DOUBLE_EQ(i2[0].czg(), 150);
  EXPECT_DOUBLE_EQ(i2[1].czg(), 150);
  ASSERT_EQ(invoiceLines(n3).size(), 1u);

  // The same export again: no new lines, the processed ones keep their invoice.
  LoadOzonFile(csv);
  l = list();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(line(l, "P1", "A1")->DocN, n1);
  EXPECT_EQ(ProcessNewOrders(l, LoadArticleMap(), s), 0);
}

TEST_F(Marketplace, LinesSetAsideFollowTheirShipment) {
  LoadOzonFile(ozonFile(QStringLiteral(
      "[['Z4','P4','2024-03-06 10:00:00','21','Чай','A3','1','50','100'],"
      "['Z4','P4','2024-03-06 10:00:00','22','Чай','A1','1','600','100'],"
      "['Z5','P5','2024-03-06 11:00:00','31','Чай','A3','1','50','100'],"
      "['Z5','P5','2024-03-06 11:00:00','32','Чай','A1','1','600','100']]")));
  std::vector<TRecOzon> l = list();
  ASSERT_EQ(l.size(), 4u);
  // P4: the second line set aside; P5: the first.
  for (TRecOzon& r : l)
    if ((r.PackNum == QLatin1String("P4") && r.Art == QLatin1String("A1")) ||
        (r.PackNum == QLatin1String("P5") && r.Art == QLatin1String("A3")))
      ToggleSkip(r);
  l = list();
  EXPECT_EQ(TFormOzon::Cells(*line(l, "P4", "A1"))[6], QStringLiteral("Не обрабатывать"));
  ProcessNewOrders(l, LoadArticleMap(), ReadMarketSettings());
  l = list();
  const int32_t n4 = line(l, "P4", "A3")->DocN;
  EXPECT_GT(n4, 0);
  EXPECT_EQ(line(l, "P4", "A1")->DocN, n4);  // joined the first line's invoice
  // Both lines are of one goods item: 1 of the first and 6 of the second.
  const auto i4 = invoiceLines(n4);
  ASSERT_EQ(i4.size(), 1u);
  EXPECT_DOUBLE_EQ(i4[0].kol(), 7);
  EXPECT_EQ(line(l, "P5", "A3")->DocN, -1);
  const int32_t n5 = line(l, "P5", "A1")->DocN;
  EXPECT_GT(n5, 0);
  EXPECT_EQ(invoiceLines(n5).size(), 1u);
  // A line with an invoice is not set aside.
  TRecOzon done = *line(l, "P5", "A1");
  ToggleSkip(done);
  EXPECT_EQ(done.DocN, n5);
}

TEST_F(Marketplace, AnInvoiceThatCannotBeFilledMarksTheShipment) {
  LoadOzonFile(ozonFile(QStringLiteral("[['Z6','P6','2024-03-07 10:00:00','41','Чай','A1','1','600','600']]")));
  std::vector<TRecOzon> l = list();
  EXPECT_EQ(ProcessNewOrders(l, LoadArticleMap(), ReadMarketSettings(),
                             [](std::vector<TNkElem>&, int32_t) { return int32_t(0); }),
            0);
  l = list();
  EXPECT_EQ(l[0].DocN, 0);
  EXPECT_EQ(l[0].Info, QStringLiteral("Ошибка при заполнении накладной"));
}

TEST_F(Marketplace, AWbWorkbookWithoutQuantityAndItsStickers) {
  const QString book = files.filePath(QStringLiteral("wb.xlsx")), stickers = files.filePath(QStringLiteral("st.xlsx"));
  python(QStringLiteral("import openpyxl,sys\n"
                        "wb=openpyxl.Workbook();ws=wb.active\n"
                        "ws.append(['Дата создания','Номер задания','Название товара','Артикул поставщика','Стоимость'])\n"
                        "ws.append(['14:20:00 05.03.2024','T-77','Чай','A3',250])\n"
                        "wb.save(sys.argv[1])\n"
                        "wb=openpyxl.Workbook();ws=wb.active\n"
                        "ws.append(['Стикер','Номер задания','Артикул поставщика'])\n"
                        "ws.append(['ST 123','T-77','A3'])\n"
                        "wb.save(sys.argv[2])\n"),
         {book, stickers});
  LoadWbFile(book);
  std::vector<TRecOzon> l = list();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].ShopCode, 2);
  EXPECT_DOUBLE_EQ(l[0].Kol, 1);
  EXPECT_DOUBLE_EQ(l[0].Cen, 250);
  EXPECT_EQ(toQDateTime(l[0].Dat), QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
  GlobalIni().writeInteger(QStringLiteral("Ozon"), QStringLiteral("KlCodeWB"), 1001);
  ProcessNewOrders(l, LoadArticleMap(), ReadMarketSettings());
  const int32_t doc = list()[0].DocN;
  ASSERT_GT(doc, 0);
  LoadWbStickers(stickers);
  l = list();
  EXPECT_EQ(l[0].ZNum, QStringLiteral("ST 123"));
  EXPECT_EQ(TFormOzon::Cells(l[0])[8], QStringLiteral(" [ST 123]"));
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.Find(3, doc);
  EXPECT_EQ(nk.zn.prim2(), QStringLiteral("ST 123"));
}

TEST_F(Marketplace, TheWindowOpensFromItsMenuRowAndRefusesTheDataFolder) {
  shell::WindowRegistry reg;
  registerOrderWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<TFormOzon>(reg, mainWin, shown, QStringLiteral("MenuOzon"),
                                    QStringLiteral("Оформление заказов Ozon и WB"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 10));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 16));
  EXPECT_EQ(w->ValEdArt->rowCount(), 4);  // the three of the map and an empty row
  EXPECT_EQ(w->StGList->columnCount(), 9);
  for (auto& x : shown) delete x.data();
  shown.clear();
  globals().FlagSQL = false;
  EXPECT_EQ(OpenFromMenu<TFormOzon>(reg, mainWin, shown, QStringLiteral("MenuOzon"),
                                    QStringLiteral("Оформление заказов Ozon и WB")),
            nullptr);
  globals().FlagSQL = true;
}

// A store the program makes numbers its goods from 1001: articles mapped to
// 1045 (the format's own example) and 1001 fill their invoices.
TEST_F(Marketplace, GoodsNumberedFrom1001FillTheirInvoices) {
  addGoods({1001, QStringLiteral("Сахар")}, 0, 50);
  addGoods({1045, QStringLiteral("Чай")}, 0, 100);
  SaveArticleMap({{QStringLiteral("A1"), QStringLiteral("1045/6")}, {QStringLiteral("A2"), QStringLiteral("1001+1045")}});
  LoadOzonFile(ozonFile(QStringLiteral("[['Z1','P1','2024-03-05 14:20:00','11','Чай','A1','2','1200','1200'],"
                                       "['Z2','P2','2024-03-05 14:21:00','12','Набор','A2','1','300','300']]")));
  std::vector<TRecOzon> l = list();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(ProcessNewOrders(l, LoadArticleMap(), ReadMarketSettings()), 2);
  l = list();
  const int32_t n1 = line(l, "P1", "A1")->DocN, n2 = line(l, "P2", "A2")->DocN;
  ASSERT_GT(n1, 0);
  ASSERT_GT(n2, 0);
  // 2 packs of 6 for 1200 in all: 12 of 1045 at 100.
  const auto i1 = invoiceLines(n1);
  ASSERT_EQ(i1.size(), 1u);
  EXPECT_DOUBLE_EQ(i1[0].nn(), 1045);
  EXPECT_DOUBLE_EQ(i1[0].kol(), 12);
  EXPECT_DOUBLE_EQ(i1[0].czg(), 100);
  // One set of both for 300: one of each at 150.
  std::map<double, std::pair<double, double>> i2;
  for (const Prihod_2& t : invoiceLines(n2)) i2[t.nn()] = {t.kol(), t.czg()};
  EXPECT_EQ(i2, (std::map<double, std::pair<double, double>>{{1001, {1, 150}}, {1045, {1, 150}}}));
  // Taken from the stock: 100 - 12 - 1 and 50 - 1.
  EXPECT_EQ(stock(1045, 10, 0), QStringLiteral("87"));
  EXPECT_EQ(stock(1001, 10, 0), QStringLiteral("49"));
}

}  // namespace lmw::test

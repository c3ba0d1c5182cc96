// The customer order reports on a data folder the program made itself:
// orders entered as the invoice editor takes them (saved, then "Заказ
// принят"), yesterday's and today's, beside the folder's sales; the order
// register, the total order and its comparisons with shipments and
// receipts, and the fulfilment by day, against the order references over
// the folder read back (fixture/orderfolder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

#include "base/text/CodePage.h"
#include "reports/ProgramFolder.h"
#include "docs/DocFill.h"
#include "reports/stock/orders/RepDif.h"
#include "reports/stock/orders/RepListZakaz.h"
#include "reports/stock/orders/RepZItog.h"
#include "reports/stock/orders/RepZakazA.h"

namespace lmw::test {
namespace {

// Yesterday the one-time buyer ordered 6 teas and 3 coffees, today 5 teas
// and a coffee more; the folder's sales took 5 teas yesterday, 3 teas and 2
// coffees today.
class ProgramFolderOrders : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    globals().UseZakaz = true;
    day(14);
    ASSERT_NO_FATAL_FAILURE(order({{1001, QStringLiteral("6")}, {1002, QStringLiteral("3")}}));
    day(15);
    ASSERT_NO_FATAL_FAILURE(order({{1001, QStringLiteral("5")}, {1002, QStringLiteral("1")}}));
    TParamRec& p = march();
    p.k = -1, p.h = -1;
    p.k_set.clear();
  }
  QString orderDescription() {
    const QString path = tmp.path() + QStringLiteral("/orders.json");
    writeFile(path, runFixture({reportFixture(QStringLiteral("orderfolder.py")), globals().DirBase}));
    return path;
  }
  static QJsonArray orderReference(const char* report, const QString& desc, QJsonObject c) {
    c["begin"] = QJsonArray{1, 3, 24};
    c["end"] = QJsonArray{16, 3, 24};
    return reference("reference.py", {QString::fromLatin1(report), desc}, c).array();
  }
  static QStringList gridRows(const reports::RepGrid& g, int from = 1) {
    QStringList out;
    for (int r = 1; r < g.rows; ++r) {
      QStringList c;
      for (int i = from; i < g.cols; ++i) c << g.cell(i, r).trimmed().remove(QRegularExpression(QStringLiteral("_+$")));
      out << c.join('|');
    }
    return out;
  }
  // A handheld's order for the one-time buyer (30 teas at 100, 10 coffees
  // at 200) loaded into a new invoice of the main warehouse, as its job
  // loads a package; info the load's note.
  void loadHandheldOrder(QString& info) {
    // The handheld's order as its package holds it: a Baza row per goods,
    // the order's Info.
    const QString zz = tmp.path() + QStringLiteral("/order.zz");
    writeFile(zz, QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n"
                                 "<Baza><Name>Чай</Name><OstKol>0</OstKol><Cen>100</Cen><Kol>30</Kol><Code>1001</Code><Sale>0</Sale></Baza>\r\n"
                                 "<Baza><Name>Кофе</Name><OstKol>0</OstKol><Cen>200</Cen><Kol>10</Kol><Code>1002</Code><Sale>0</Sale></Baza>\r\n"
                                 "<Info><DateD>15.03.2024</DateD><Prim>Магазин</Prim></Info>\r\n</NewDataSet>\r\n")
                      .toUtf8());
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(1001);
    nk.ZagSheetExit();
    const TMaxProcTable maxProc{};
    SetOfZakazPPC(nk, false, zz, 0, -1, info, 1001, 0, maxProc, false);
  }
  static QString unpaddedName(const QString& s) { return QString(s).remove(QRegularExpression(QStringLiteral("_+$"))).trimmed(); }
  static QString num(double x) { return QString::number(std::round(x * 100) / 100 + 0.0, 'f', 2); }
};

// The register: the two orders by date, not the sales.
TEST_F(ProgramFolderOrders, TheRegisterListsBothDaysOrders) {
  const QString desc = orderDescription();
  reports::TRepListZakaz r;
  r.Work();
  QStringList got;
  for (const QString& row : gridRows(r.StGrid, 0)) {
    const QStringList c = row.split(QLatin1Char('|'));
    got << QStringList{c[0], c[1], c[5], c[6]}.join('|');
  }
  QStringList want;
  for (const QJsonValue& v : orderReference("listzakaz", desc, {{"h", -1}, {"k", -1}})) {
    const QJsonArray w = v.toArray();
    want << QStringList{QString::number(w[0].toInt()), w[1].toString(), num(w[5].toDouble()), num(w[6].toDouble())}.join('|');
  }
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  // By hand: the sales took numbers 1 and 2, the orders 3 (yesterday's,
  // 6 × 100 + 3 × 200) and 4 (5 × 100 + 200).
  EXPECT_EQ(want.join('\n').toStdString(), "3|14.03.24|1200.00|1200.00\n4|15.03.24|700.00|700.00");
}

// The total order and the comparisons with what was shipped and received.
TEST_F(ProgramFolderOrders, TheTotalOrderAndItsComparisonsCountTheFirstCard) {
  const QString desc = orderDescription();
  {
    reports::TRepZItog r;
    r.Work();
    QStringList want;
    for (const QJsonValue& v : orderReference("zitog", desc, {{"kind", "itog"}, {"k", -1}})) {
      const QJsonArray w = v.toArray();
      want << w[0].toString().remove(QRegularExpression(QStringLiteral("_+$"))) + QLatin1Char('|') +
                  QString::number(w[1].toDouble()) + QLatin1Char('|') + num(w[2].toDouble());
    }
    QStringList got;
    for (const QString& row : gridRows(r.StGrid)) {
      const QStringList c = row.split(QLatin1Char('|'));
      got << QStringList{c[0], c[1], c[4]}.join('|');
    }
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
    // By hand, in name order: coffee 3 + 1 at 200, tea 6 + 5 at 100.
    EXPECT_EQ(want.join('\n').toStdString(), "Кофе|4|800.00\nЧай|11|1100.00");
  }
  struct Kind {
    const char* kind;
    std::unique_ptr<reports::TRepZakCompare> rep;
    const char* hand;
  };
  Kind kinds[] = {
      // Shipped: the sales of both days, 2 coffees and 8 teas.
      {"sale", std::make_unique<reports::TRepZakSaleIt>(), "Кофе|4|800.00|2|400.00|2|400.00\nЧай|11|1100.00|8|800.00|3|300.00"},
      // Received: yesterday's 20 of each, valued at the receipt's prices
      // 200 and 100.
      {"pr", std::make_unique<reports::TRepZakPr>(),
       "Кофе|4|800.00|20|4000.00|-16|-3200.00\nЧай|11|1100.00|20|2000.00|-9|-900.00"},
  };
  for (Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    k.rep->Work();
    QStringList want;
    for (const QJsonValue& v : orderReference("zitog", desc, {{"kind", k.kind}, {"k", -1}})) {
      const QJsonArray w = v.toArray();
      const double q = w[1].toDouble(), z = w[2].toDouble(), dq = w[4].toDouble(), dz = w[5].toDouble();
      want << QStringList{w[0].toString().remove(QRegularExpression(QStringLiteral("_+$"))), QString::number(q), num(z),
                          QString::number(dq), num(dz), QString::number(q - dq), num(z - dz)}
                  .join('|');
    }
    EXPECT_EQ(want.join('\n').toStdString(), k.hand);
    QStringList got;
    for (const QString& row : gridRows(k.rep->StGrid)) got << row;
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  }
}

// The fulfilment for the one-time buyer: a sale settles the orders of its
// day and before.
TEST_F(ProgramFolderOrders, TheFulfilmentByDaySettlesTheFirstCardsOrder) {
  const QString desc = orderDescription();
  reports::ParamRec().k = 1001;
  reports::TRepZakazA r;
  ASSERT_TRUE(r.Work());
  QStringList got;
  for (const QString& l : cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n")))
    if (l.contains(QStringLiteral("__"))) got << QString(l).replace(QRegularExpression(QStringLiteral("_+")), QStringLiteral(" ")).simplified();
  QStringList want;
  for (const QJsonValue& v : orderReference("zakaza", desc, {{"k", 1001}})) {
    const QJsonArray w = v.toArray();
    QStringList c{w[0].toString().remove(QRegularExpression(QStringLiteral("_+$")))};
    for (int i = 1; i <= 6; ++i) c << (i % 2 ? QString::number(w[i].toDouble()) : num(w[i].toDouble()));
    want << c.join(' ');
  }
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  // By hand: of yesterday's 6 teas 5 were sold then, today's 3 settle the
  // last one and 2 of today's 5: 3 owed; of the 4 coffees 2 sold today, 2
  // owed.
  EXPECT_EQ(want.join('\n').toStdString(), "Кофе 4 800.00 2 400.00 2 400.00\nЧай 11 1100.00 8 800.00 3 300.00");
  reports::ParamRec().k = -1;
}

// A handheld's order loaded into a new invoice asks for more teas than the
// main warehouse holds: the shortage goes to the protocol, and the reports
// of unfulfilled orders list it.
TEST_F(ProgramFolderOrders, TheUnfulfilledOrdersListTheFirstCardsShortage) {
  QString info;
  ASSERT_NO_FATAL_FAILURE(loadHandheldOrder(info));
  // By hand: 8 teas at the main warehouse of 30 asked, 22 short; the
  // coffees' 10 of 18 there.
  EXPECT_TRUE(info.contains(QStringLiteral("(22)"))) << info.toStdString();
  const QString desc = orderDescription();
  const QJsonArray shortages = QJsonDocument::fromJson(readFile(desc)).object()["shortages"].toArray();
  ASSERT_EQ(shortages.size(), 1);
  EXPECT_EQ(shortages[0]["nn"].toDouble(), 1001);
  EXPECT_EQ(shortages[0]["kol"].toDouble(), 22);
  EXPECT_EQ(shortages[0]["rcen"].toDouble(), 100);
  TParamRec& p = reports::ParamRec();
  p.de = 31;
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    reports::TRepDif r(kind);
    r.Work();
    const QByteArray got = readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN);
    const QStringList lines = cp::fromCp1251(got).split(QStringLiteral("\r\n"));
    QJsonArray heads;
    if (kind == 3)
      for (int i = 3; i < lines.size() && !lines[i].isEmpty(); ++i) heads << lines[i];
    const QJsonObject cond{{"kind", kind},          {"b", QJsonArray{1, 3, 24}}, {"e", QJsonArray{31, 3, 24}},
                           {"stamp", lines.value(0)}, {"sh", -1},                {"not_sh", false},
                           {"kl", -1},              {"heads", heads},
                           {"names", QJsonObject{{"0", "Основной склад"}, {"1001", "Разовый клиент"}}}};
    const QByteArray want = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("repdif"), desc,
                                        QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    EXPECT_EQ(cp::fromCp1251(got).toStdString(), cp::fromCp1251(want).toStdString());
    // By hand: the 22 teas at no purchase price and 100, no lost profit
    // counted for a row without a purchase price.
    EXPECT_TRUE(cp::fromCp1251(got).contains(QStringLiteral(" Упущенная прибыль ")));
    const QString row = lines.filter(QRegularExpression(QStringLiteral("^ +1001 "))).value(0);
    EXPECT_EQ(row.mid(108, 36).simplified().toStdString(), "22 0 100");
  }
  p.de = 16;
}

// In SQL mode the shortage goes to the database's protocol: report (5)
// against the protocol read back by isql.
TEST_F(ProgramFolderOrders, TheDatabasesProtocolListsTheFirstCardsShortage) {
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  QString info;
  ASSERT_NO_FATAL_FAILURE(loadHandheldOrder(info));
  EXPECT_TRUE(info.contains(QStringLiteral("(22)"))) << info.toStdString();
  // The embedded engine of this process lets go of the file for the
  // other client; the report attaches again.
  DataMod().DisConnectDB();
  const QString desc = tmp.path() + QStringLiteral("/protdif.json");
  writeFile(desc, runFixture({reportFixture(QStringLiteral("protdif.py")), fdb->params.path, fdb->params.user,
                              fdb->params.password}));
  for (bool itog : {false, true}) {
    SCOPED_TRACE(itog);
    reports::TRepDif r(5);
    r.CBoxItogT = itog;
    r.Work();
    QStringList got;
    for (const QString& l : cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n")))
      if (QRegularExpression(QStringLiteral("^  \\d\\d\\.\\d\\d\\.\\d\\d +\\d+ ")).match(l).hasMatch() ||
          l.contains(QStringLiteral(" Итого : ")) || l.contains(QStringLiteral("Упущенная")))
        got << l.simplified();
    const QJsonObject want =
        QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("repdif5"), desc,
                                            QString::fromUtf8(QJsonDocument(QJsonObject{{"begin", QJsonArray{1, 3, 24}},
                                                                                        {"end", QJsonArray{16, 3, 24}},
                                                                                        {"itog", itog}})
                                                                  .toJson(QJsonDocument::Compact))}))
            .object();
    const QJsonArray rows = want["rows"].toArray();
    // By hand: the one row, today's 22 teas at no purchase price and 100.
    ASSERT_EQ(rows.size(), 1) << QJsonDocument(want).toJson().toStdString();
    EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("15.03.24"));
    EXPECT_EQ(rows[0].toArray()[1].toInt(), 1001);
    EXPECT_EQ(rows[0].toArray()[3].toDouble(), 22);
    EXPECT_EQ(want["total"].toArray()[2].toDouble(), 2200);
    ASSERT_EQ(got.size(), 3) << got.join('\n').toStdString();
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("15.03.24 1001 ") + unpaddedName(rows[0].toArray()[2].toString())))
        << got[0].toStdString();
    // Row by row with the buyer and the account, in totals by goods
    // without them.
    EXPECT_TRUE(got[0].endsWith(itog ? QStringLiteral(" 22 0 100") : QStringLiteral(" 22 0 100 Разовый клиент Основной склад")))
        << got[0].toStdString();
    EXPECT_TRUE(got[1].endsWith(QStringLiteral(" 22 - 2200.00"))) << got[1].toStdString();
  }
}

}  // namespace
}  // namespace lmw::test

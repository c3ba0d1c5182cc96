// Sales and stock by goods party over tests/reports/fixture/movet.json
// against the fixture's own reading (movet.py): parties in the opening
// stock, received before and in the period, revalued before and in it, sold
// at two prices, before the period, on its end date, returned, moved between
// accounts and inside one; the document-type filter; the operator without
// the purchase-price right; the opening stock from the database; the golden
// text with its continuation line; the window from its menu row; a file
// error; another station's append.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/movements/RepMoveT.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/movements/ui/FormRepMoveT.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "platform/fs/RecordFile.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"
#include "support/ProcIo.h"

namespace lmw {
namespace movettest {

using namespace reports;

void period(int db, int mb, int de, int me) {
  TParamRec& p = ParamRec();
  p.db = uint8_t(db), p.mb = uint8_t(mb), p.gb = 24;
  p.de = uint8_t(de), p.me = uint8_t(me), p.ge = 24;
}

void account(int32_t h) {
  SetRepAccount(ParamRec(), h, {});
}

QJsonArray oracle(int sh, int prov) {
  const QJsonObject c{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"sh", sh}, {"prov", prov}};
  const QByteArray out =
      test::runFixture({test::reportFixture("movet.py"), test::reportFixture("movet.json"),
                        QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))});
  return QJsonDocument::fromJson(out).array();
}

double r4(double v) { return std::round(v * 10000) / 10000 + 0.0; }

// The rows as the oracle gives them: the parties in printed order, each
// with its sales rows by sale price.
QJsonArray rowsOf(const TRepMoveT& r) {
  QJsonArray out;
  for (const TRepMTOst& o : r.StGRep) {
    std::vector<const TRepMTSale*> sales;
    for (const TRepMTSale& s : r.StGRep2)
      if (s.NN == o.NN && s.ZCen == o.ZCen && s.DatPr == o.DatPr) sales.push_back(&s);
    std::sort(sales.begin(), sales.end(), [](auto a, auto b) { return a->RCen < b->RCen; });
    QJsonArray s;
    for (const TRepMTSale* x : sales) s.append(QJsonArray{x->RCen, r4(x->Kol)});
    out.append(QJsonArray{o.Name, o.DatPr, o.NN, o.ZCen, r4(o.KolB), r4(o.KolE), s});
  }
  return out;
}

// The same rows in an order that does not depend on which rows came first.
QJsonArray byKey(QJsonArray a) {
  std::vector<QJsonValue> v(a.begin(), a.end());
  std::sort(v.begin(), v.end(), [](const QJsonValue& x, const QJsonValue& y) {
    const QJsonArray p = x.toArray(), q = y.toArray();
    return std::make_tuple(p[1].toInt(), p[2].toDouble(), p[3].toDouble()) <
           std::make_tuple(q[1].toInt(), q[2].toDouble(), q[3].toDouble());
  });
  QJsonArray out;
  for (const QJsonValue& x : v) out.append(x);
  return out;
}

void docTypes() {
  for (int t : {1, 2}) {
    namedLists().ProvNames[size_t(t - 1)].setNom(t);
    namedLists().ProvNames[size_t(t - 1)].setName(t == 1 ? QStringLiteral("Продажа") : QStringLiteral("Опт"));
  }
}

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("movet.json");
    d = std::make_unique<test::KlientDirectory>();
    docTypes();
    period(1, 3, 31, 3);
    account(1);
  }
  ~Store() { account(-1); }
};

TEST(MoveT, FileModeAgreesWithTheFixture) {
  Store st;
  struct Case {
    const char* what;
    int sh, prov;
  };
  const Case cases[] = {
      {"account 1: transfers out and inside", 1, 0},
      {"account 2: transfers in", 2, 0},
      {"all accounts: no transfers read", -1, 0},
      {"only type 2: the end quantities count every sale", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    account(c.sh);
    TRepMoveT r;
    r.KodProv = c.prov;
    r.ProvName = QStringLiteral("Опт");
    r.Work();
    EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(oracle(c.sh, c.prov)));
  }
}

// Hand-worked figures of account 1, for the cases the oracle shares a
// reading with.
TEST(MoveT, PartiesOfOneAccount) {
  Store st;
  TRepMoveT r;
  r.Work();
  // The opening party: 20 less the sale and the transfer before the period;
  // 4 + 3 sold in it and one returned (the sale on the end date not
  // counted); its name is the name it was last sold under.
  const TRepMTOst* a = r.FindOst(440110, 7001, 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name, QStringLiteral("Бумага"));
  EXPECT_DOUBLE_EQ(a->KolB, 13);
  EXPECT_DOUBLE_EQ(a->KolE, 7);
  ASSERT_NE(r.FindSale(440110, 0, 7001, 3, 5), nullptr);
  EXPECT_DOUBLE_EQ(r.FindSale(440110, 0, 7001, 3, 5)->Kol, 3);
  EXPECT_DOUBLE_EQ(r.FindSale(440110, 0, 7001, 3, 6)->Kol, 3);
  // Received in the period: its arrival quantity first; less one moved out.
  const TRepMTOst* in = r.FindOst(440305, 7001, 5);
  ASSERT_NE(in, nullptr);
  EXPECT_DOUBLE_EQ(in->KolB, 8);
  EXPECT_DOUBLE_EQ(in->KolE, 5);
  // Revalued in the period: the end quantity moves to the new price, both
  // start quantities stay.
  EXPECT_DOUBLE_EQ(r.FindOst(440220, 7001, 4)->KolB, 10);
  EXPECT_DOUBLE_EQ(r.FindOst(440220, 7001, 4)->KolE, 7);
  EXPECT_DOUBLE_EQ(r.FindOst(440220, 7001, 4.5)->KolB, 0);
  EXPECT_DOUBLE_EQ(r.FindOst(440220, 7001, 4.5)->KolE, 3);
  // The receipt on the end date is not counted; nor an unposted one.
  EXPECT_EQ(r.FindOst(440331, 7001, 6), nullptr);
  EXPECT_EQ(r.FindOst(440307, 7001, 5), nullptr);
  // A sales row of a document: DNom 0 matches any.
  EXPECT_EQ(r.FindSale(440110, 0, 7001, 3, 7), nullptr);
}

TEST(MoveT, GoldenWithAContinuationLine) {
  Store st;
  TRepMoveT r;
  r.Work();
  EXPECT_EQ(r.PrintFN, QStringLiteral("movet-FormRepMoveT.txt"));
  // The second sale price of a party goes on a line of its own.
  const QString cont = QString(70, QLatin1Char(' ')) + QLatin1Char('|') + QString(22, QLatin1Char(' ')) + QLatin1Char('|');
  EXPECT_EQ(r.Text.filter(cont).size(), 1) << r.Text.join('\n').toStdString();
  test::salesGolden(r.PrintFN, QStringLiteral("movet-sh1"));
  // Every party line against the reference's rows at the report's widths:
  // " ", the name in 60, " ", the receipt date, "| ", the start quantity in
  // 10, " ", the purchase price in 10.2; per sale price "|", the quantity in
  // 10, then the price, its sum and the profit in 10.2 each after a blank,
  // "|" (a further price on a line of 70 blanks, "|" and 22 blanks); no
  // sales: "|", 43 blanks, "|"; then " " and the end quantity in 10. A party
  // with nothing at the start, the end or sold is left out. The total line
  // sums the sales and the profit of the reference's rows.
  const QJsonArray want = oracle(1, 0);
  ASSERT_EQ(want.size(), 6);
  const auto q = [](double v) { return QString::number(v).rightJustified(10); };
  const auto m = [](double v, int w = 10) { return QString::number(v, 'f', 2).rightJustified(w); };
  const auto date = [](int d) {
    return QStringLiteral("%1.%2.%3").arg(d % 100, 2, 10, QLatin1Char('0')).arg(d / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg((d / 10000 + 80) % 100, 2, 10, QLatin1Char('0'));
  };
  QStringList expected;
  double total = 0, profit = 0;
  for (const QJsonValue& v : want) {
    const QJsonArray w = v.toArray();
    const double z = w[3].toDouble(), b = w[4].toDouble(), e = w[5].toDouble();
    const QJsonArray sales = w[6].toArray();
    if (sales.isEmpty() && std::fabs(b) < 0.005 && std::fabs(e) < 0.005) continue;
    QString line = QLatin1Char(' ') + w[0].toString().leftJustified(60) + QLatin1Char(' ') + date(w[1].toInt()) +
                   QStringLiteral("| ") + q(b) + QLatin1Char(' ') + m(z);
    if (sales.isEmpty()) line += QLatin1Char('|') + QString(43, QLatin1Char(' ')) + QLatin1Char('|');
    for (qsizetype i = 0; i < sales.size(); ++i) {
      const double price = sales[i].toArray()[0].toDouble(), kol = sales[i].toArray()[1].toDouble();
      if (i > 0) expected << line, line = cont.chopped(1);  // the sales row brings its own "|"
      line += QLatin1Char('|') + q(kol) + QLatin1Char(' ') + m(price) + QLatin1Char(' ') + m(kol * price) +
              QLatin1Char(' ') + m((price - z) * kol) + QLatin1Char('|');
      total += kol * price, profit += (price - z) * kol;
    }
    expected << line + QLatin1Char(' ') + q(e);
  }
  const qsizetype head = r.Text.indexOf(QString(150, QLatin1Char('-')), 0) + 3;
  ASSERT_GT(head, 2);
  EXPECT_EQ(r.Text.mid(head, expected.size()).join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());
  // Hand-worked: 3 x 5 + 3 x 6 + 2 x 7 + 1 x 3 = 50 sold, 6 + 9 + 4 + 0.5 profit.
  EXPECT_DOUBLE_EQ(total, 50);
  EXPECT_DOUBLE_EQ(profit, 19.5);
  EXPECT_EQ(r.Text.value(head + expected.size() + 1).toStdString(),
            (QStringLiteral("Итого |").rightJustified(71) + QString(44, QLatin1Char(' ')) + m(total, 11) + m(profit, 11))
                .toStdString());
}

// Figures printf writes at length (sums of hundreds of digits, a value
// that is no number) fill the party's lines as printf writes them, on a
// first line and a continuation alike.
TEST(MoveT, FiguresOfAnyLengthArePrintedAsPrintfWritesThem) {
  Store st;
  TRepMoveT r;
  r.Work();
  ASSERT_FALSE(r.StGRep.empty());
  TRepMTOst o = r.StGRep[0];
  o.Name = QStringLiteral("Большой");
  o.ZCen = 0;
  o.KolB = 1e300;
  o.KolE = std::nan("");
  r.StGRep.assign(1, o);
  r.StGRep2.clear();
  for (const double price : {1e305, -2.5e300}) {
    TRepMTSale s;
    s.DatPr = o.DatPr, s.NN = o.NN, s.ZCen = o.ZCen, s.RCen = price, s.Kol = 3;
    r.StGRep2.push_back(s);
  }
  r.Print();
  const auto f = [](double v, int decimals) { return QString::asprintf("%*.*f", 10, decimals, v); };
  const auto sale = [&](const TRepMTSale& s) {
    return QLatin1Char('|') + f(s.Kol, KolDigits(s.Kol)) + QLatin1Char(' ') + f(s.RCen, 2) + QLatin1Char(' ') +
           f(s.Kol * s.RCen, 2) + QLatin1Char(' ') + f(s.RCen * s.Kol, 2) + QLatin1Char('|');
  };
  const QString first = QLatin1Char(' ') + o.Name.leftJustified(60) + QLatin1Char(' ') + PackDateToStr(o.DatPr, true) +
                        QStringLiteral("| ") + f(o.KolB, KolDigits(o.KolB)) + QLatin1Char(' ') + f(0, 2) +
                        sale(r.StGRep2[0]);
  const QString next = QString(70, QLatin1Char(' ')) + QLatin1Char('|') + QString(22, QLatin1Char(' ')) +
                       sale(r.StGRep2[1]) + QLatin1Char(' ') + f(o.KolE, KolDigits(o.KolE));
  const qsizetype at = r.Text.indexOf(first);
  ASSERT_GE(at, 0) << r.Text.join('\n').toStdString();
  EXPECT_EQ(r.Text.value(at + 1).toStdString(), next.toStdString());
}

TEST(MoveT, OneDocumentTypeInTheHeading) {
  Store st;
  TRepMoveT r;
  r.KodProv = 2;
  r.ProvName = QStringLiteral("Опт");
  r.Work();
  EXPECT_TRUE(r.Text.contains(QStringLiteral(" только документы типа Опт/2/")));
  EXPECT_EQ(r.StGRep2.size(), 2u);
}

// Without the purchase-price right each line's party is still found by the
// line's own price (not at price 0, which gave a row per line); the
// purchase prices print as 0 and the profit is the sales sum.
TEST(MoveT, WithoutRight31PartiesAreFoundAndPurchasePricesAreZero) {
  Store st;
  TRepMoveT full;
  full.Work();
  test::WithoutRight31 op;
  TRepMoveT r;
  r.Work();
  EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(rowsOf(full)));
  EXPECT_EQ(r.StGRep.size(), 6u);
  const QString total = r.Text[r.Text.size() - 4];
  ASSERT_TRUE(total.contains(QStringLiteral("Итого |"))) << total.toStdString();
  // Sales 3 x 5 + 3 x 6 + 2 x 7 + 1 x 3 = 50, all of it profit.
  EXPECT_TRUE(total.endsWith(QStringLiteral("      50.00      50.00"))) << total.toStdString();
  const QString paper = r.Text.filter(QStringLiteral(" 10.01.24| ")).value(0);
  EXPECT_TRUE(paper.contains(QStringLiteral("       0.00|"))) << paper.toStdString();
  EXPECT_FALSE(full.Text.join('\n').contains(QStringLiteral("      50.00      50.00")));
}

// The invoice headers are looked at where the page cache holds them: a run
// copies far fewer bytes than the header file holds.
TEST(MoveT, LooksAtTheInvoiceHeadersWithoutReadingThem) {
  Store st;
  account(-1);
  const QString nz = fileTable().nz_a.path;
  {
    // Headers of no invoice, which the walk passes over.
    fs::RecordFile z;
    z.bind(nz, Naklad_1::kSize);
    z.open(fs::RecordFile::ReadWrite);
    const std::vector<Naklad_1> blank(4000);
    z.appendMany(blank.data(), qint64(blank.size()));
  }
  const qint64 size = QFileInfo(nz).size();
  ASSERT_GE(size, 4000 * qint64(Naklad_1::kSize));
  TRepMoveT r;
  const long long before = test::bytesReadSoFar();
  ASSERT_GE(before, 0) << "/proc/self/io gives no count of the bytes read";
  r.Work();
  EXPECT_LT(test::bytesReadSoFar() - before, size / 2);
  EXPECT_FALSE(r.StGRep.empty());
}

// The printed order is the names' as Qt compares them (unit by unit, a
// name that begins another first), equal names in the order the rows were
// made, and a sale's prices after its name. The names hold units above the
// Latin ones, a pair of surrogates, one that begins another and repeats,
// enough of them that the order is counted out rather than compared.
TEST(MoveT, RowsOrderAsTheirNamesCompareEqualOnesAsMade) {
  const std::vector<QString> names{
      QStringLiteral("Товар 10"), QStringLiteral("Товар 1"), QStringLiteral("Товар 2"),  QStringLiteral("apple"),
      QStringLiteral("Apple"),    QStringLiteral("Ёлка"),    QStringLiteral("яблоко"),   QString(),
      QStringLiteral("€ 5"),      QString::fromUtf8("\xF0\x9D\x84\x9E clef"),           QString(QChar(0xFFFD)),
      QStringLiteral("Товар"),    QStringLiteral("Товар 1"), QStringLiteral("Товар 10а"), QStringLiteral("ТоварX"),
      QString(QChar(0x0100)),     QString(QChar(0x00FF))};
  TRepMoveT r;
  for (int i = 0; i < 300; ++i) {
    TRepMTOst o;
    o.NN = i;
    o.Name = names[size_t(i * 7) % names.size()] + (i % 3 == 0 ? QString() : QString::number(i % 5));
    r.StGRep.push_back(o);
    TRepMTSale s;
    s.NN = i;
    s.Name = o.Name;
    s.ZCen = double(i % 4);
    s.RCen = double((i * 5) % 3);
    r.AddSale(s);
  }
  std::vector<TRepMTOst> parties = r.StGRep;
  std::stable_sort(parties.begin(), parties.end(),
                   [](const TRepMTOst& a, const TRepMTOst& b) { return a.Name.compare(b.Name) < 0; });
  std::vector<TRepMTSale> sales = r.StGRep2;
  std::stable_sort(sales.begin(), sales.end(), [](const TRepMTSale& a, const TRepMTSale& b) {
    const int c = a.Name.compare(b.Name);
    if (c != 0) return c < 0;
    if (a.ZCen != b.ZCen) return a.ZCen < b.ZCen;
    return a.RCen < b.RCen;
  });
  r.OrderRows();
  ASSERT_EQ(r.StGRep.size(), parties.size());
  for (size_t i = 0; i < parties.size(); ++i) {
    EXPECT_EQ(r.StGRep[i].NN, parties[i].NN) << "party " << i;
    EXPECT_EQ(r.StGRep[i].Name, parties[i].Name) << "party " << i;
  }
  ASSERT_EQ(r.StGRep2.size(), sales.size());
  for (size_t i = 0; i < sales.size(); ++i) EXPECT_EQ(r.StGRep2[i].NN, sales[i].NN) << "sale " << i;
}

// A store of many invoices over few codes, described as the fixture reads
// them: code 7001's lines change sale price, party and name as they go
// (its first party and name those of its card), 7002's repeat, and two
// codes have no slot of their own (a fraction, and one past every slot).
// Each line's pnds, pnsp, pst and kmp are its document's, so a sales row
// shows which line made it.
QJsonObject manyLinesOfFewCodes() {
  auto line = [](double nn, const char* name, int dt_pr, double cz, double czg, int kol, int doc) {
    return QJsonObject{{"nn", nn},   {"name", QString::fromUtf8(name)}, {"dt_pr", dt_pr}, {"kol", kol},
                       {"cz", cz},   {"czg", czg},  {"cen", czg},  {"pnds", doc % 20},
                       {"pnsp", doc}, {"pst", 100 + doc}, {"kmp", doc % 4}};
  };
  QJsonArray invoices;
  for (int i = 1; i <= 120; ++i) {
    QJsonArray lines;
    lines.append(line(7001, i <= 70 ? "Бумага офисная" : "Бумага А4", 440110, 3, i % 4 == 3 ? 6 : 5, 1 + i % 3, i));
    if (i % 5 == 0)
      lines.append(line(7001, "Бумага крафт", 440220, 4, 7, 2, i));
    else
      lines.append(line(7002, "Клей", 440115, 2, 3, 1, i));
    lines.append(i % 3 == 0 ? line(7001.5, "Бумага на вес", 0, 1, 2, 3, i) : line(5000000, "Ножницы", 0, 8, 9, 1, i));
    // Every fourth document before the period; every sixth of type 2.
    invoices.append(QJsonObject{{"n", i},        {"f1", 1},        {"f2", 1},       {"h", 1 + i % 2},
                                {"d", 1 + i % 28}, {"m", i % 4 == 1 ? 2 : 3}, {"g", 24}, {"prov", i % 6 == 0 ? 2 : 1},
                                {"kod", 1001},   {"lines", lines}});
  }
  const QJsonObject directory{{"groups", QJsonObject{{"101", QStringLiteral("Покупатели")}}},
                              {"accounts", QJsonObject{{"1", QStringLiteral("Магазин 1")}, {"2", QStringLiteral("Магазин 2")}}},
                              {"clients", QJsonArray{QJsonObject{{"kod", 1001}, {"name", QStringLiteral("ИВАНОВ")}, {"gr", 101}}}}};
  const QJsonArray opening{
      QJsonObject{{"model", 7001}, {"name", QStringLiteral("Бумага офисная")}, {"s", 1}, {"dt_pr", 440110},
                  {"z_c", 3}, {"p_c", 5}, {"kol", QJsonObject{{"1", 500}, {"2", 40}}}},
      QJsonObject{{"model", 7002}, {"name", QStringLiteral("Клей")}, {"s", 1}, {"dt_pr", 440115},
                  {"z_c", 2}, {"p_c", 3}, {"kol", QJsonObject{{"1", 300}}}}};
  return QJsonObject{{"whole", true}, {"ks", 5}, {"directory", directory}, {"opening", opening},
                     {"invoices", invoices}};
}

// The data folder of a description the fixture reads, as writeSalesStore
// makes it of a fixture file; the description's file, for the oracle.
QString storeOf(const QJsonObject& desc) {
  const QString json = globals().DirBase + QStringLiteral("/store.json");
  QFile f(json);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(QJsonDocument(desc).toJson(QJsonDocument::Compact));
  f.close();
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, json});
  return json;
}

// The lines of many documents agree with the fixture's reading whether the
// walk finds them in place (under the lock) or reads them (without it), and
// each sales row holds the fields and name of the first line of its key in
// the period.
TEST(MoveT, ManyLinesOfFewCodesAgreeWithTheFixtureInPlaceOrRead) {
  test::ReportEnv env;
  test::KlientDirectory dir;
  globals().RepSQLMode = false;
  const QJsonObject desc = manyLinesOfFewCodes();
  const QString json = storeOf(desc);
  docTypes();
  period(1, 3, 31, 3);
  struct Case {
    const char* what;
    int sh, prov;
  };
  const Case cases[] = {{"all accounts", -1, 0}, {"account 1", 1, 0}, {"account 2, type 2", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    account(c.sh);
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"sh", c.sh}, {"prov", c.prov}};
    const QByteArray want = test::runFixture(
        {test::reportFixture("movet.py"), json, QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    // The first line of each sales key in the period, by the fixture.
    std::map<std::tuple<int, double, double, double>, QJsonObject> first;
    for (const QJsonValue& v : desc["invoices"].toArray()) {
      const QJsonObject d = v.toObject();
      if ((c.sh != -1 && d["h"].toInt() != c.sh) || d["m"].toInt() != 3 || (c.prov != 0 && d["prov"].toInt() != c.prov))
        continue;
      for (const QJsonValue& l : d["lines"].toArray()) {
        const QJsonObject o = l.toObject();
        first.emplace(std::make_tuple(o["dt_pr"].toInt(), o["nn"].toDouble(), o["cz"].toDouble(), o["czg"].toDouble()), o);
      }
    }
    auto salesOfTheirFirstLines = [&](const TRepMoveT& r) {
      ASSERT_EQ(r.StGRep2.size(), first.size());
      for (const TRepMTSale& s : r.StGRep2) {
        const auto at = first.find(std::make_tuple(s.DatPr, s.NN, s.ZCen, s.RCen));
        ASSERT_NE(at, first.end()) << s.NN << " " << s.RCen;
        const QJsonObject& o = at->second;
        EXPECT_EQ(s.Name, o["name"].toString());
        EXPECT_EQ(s.Proc1, o["pnds"].toDouble());
        EXPECT_EQ(s.Proc3, o["pnsp"].toDouble());
        EXPECT_EQ(s.KPst, o["pst"].toInt());
        EXPECT_EQ(s.Mip, o["kmp"].toDouble());
      }
    };
    TRepMoveT inPlace;
    inPlace.KodProv = c.prov;
    inPlace.Work();
    EXPECT_EQ(test::compactJson(rowsOf(inPlace)), test::compactJson(QJsonDocument::fromJson(want).array()));
    salesOfTheirFirstLines(inPlace);
    // The passes without the lock: the walk reads the lines.
    TRepMoveT read;
    read.KodProv = c.prov;
    const TParamRec& p = ParamRec();
    read.datb = DMYToPackDate(p.db, p.mb, p.gb);
    read.date = DMYToPackDate(p.de, p.me, p.ge);
    read.Sh = p.h;
    read.ClearRows();
    read.SetOst();
    read.SetNk();
    if (read.Sh != -1) read.SetDk();
    read.OrderRows();
    EXPECT_EQ(test::compactJson(rowsOf(read)), test::compactJson(QJsonDocument::fromJson(want).array()));
    salesOfTheirFirstLines(read);
  }
  account(-1);
}

// A code's lines that repeat their party and prices find their rows by the
// code: two look-ups (the party, its sales row) for any number of lines.
// A sales row whose name came from the same bytes as its party's shares
// the party's text, and the party keeps its card's while the lines' name
// is the card's.
TEST(MoveT, RepeatedLinesOfACodeLookTheirRowsUpOnce) {
  test::ReportEnv env;
  test::KlientDirectory dir;
  globals().RepSQLMode = false;
  QJsonArray invoices;
  for (int i = 1; i <= 150; ++i) {
    QJsonArray lines;
    for (int j = 0; j < 2; ++j)
      lines.append(QJsonObject{{"nn", 7001}, {"name", QStringLiteral("Бумага офисная")}, {"dt_pr", 440110},
                               {"kol", 1}, {"cz", 3}, {"czg", 5}, {"cen", 5}});
    invoices.append(QJsonObject{{"n", i}, {"f1", 1}, {"f2", 1}, {"h", 1}, {"d", 1 + i % 28}, {"m", 3}, {"g", 24},
                                {"prov", 1}, {"kod", 1001}, {"lines", lines}});
  }
  const QJsonObject desc{
      {"whole", true},
      {"ks", 5},
      {"directory", manyLinesOfFewCodes()["directory"]},
      {"opening", QJsonArray{QJsonObject{{"model", 7001}, {"name", QStringLiteral("Бумага офисная")}, {"s", 1},
                                         {"dt_pr", 440110}, {"z_c", 3}, {"p_c", 5}, {"kol", QJsonObject{{"1", 500}}}}}},
      {"invoices", invoices}};
  storeOf(desc);
  period(1, 3, 31, 3);
  account(1);
  TRepMoveT r;
  const TParamRec& p = ParamRec();
  r.datb = DMYToPackDate(p.db, p.mb, p.gb);
  r.date = DMYToPackDate(p.de, p.me, p.ge);
  r.Sh = p.h;
  r.ClearRows();
  r.SetOst();
  ASSERT_EQ(r.StGRep.size(), 1u);
  const QChar* cardName = r.StGRep[0].Name.constData();
  {
    FlatStoreLocker lock(FlatLockRead);
    r.SetNk();
  }
  EXPECT_EQ(r.LineLookups(), 2);
  ASSERT_EQ(r.StGRep.size(), 1u);
  ASSERT_EQ(r.StGRep2.size(), 1u);
  EXPECT_DOUBLE_EQ(r.StGRep[0].KolE, 200);
  EXPECT_DOUBLE_EQ(r.StGRep2[0].Kol, 300);
  EXPECT_EQ(r.StGRep[0].Name.constData(), cardName);
  EXPECT_EQ(r.StGRep2[0].Name.constData(), cardName);
  EXPECT_EQ(r.StGRep2[0].Name, QStringLiteral("Бумага офисная"));
  account(-1);
}

TEST(MoveT, AFileErrorGivesTheLockBack) {
  Store st;
  ASSERT_TRUE(QFile::remove(globals().DirBase + QStringLiteral("/dat/nz_a.dat")));
  TRepMoveT r;
  std::vector<int> stages;
  r.progress = [&](int stage, int) { stages.push_back(stage); };
  EXPECT_ANY_THROW(r.Work());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back(), -1);
}

TEST(MoveT, WindowFromItsMenuRowRunsOnLeavingTheConditions) {
  Store st;
  test::SalesMenu menu;
  QPointer<TFormRepMoveT> w = menu.open<TFormRepMoveT>("MenuRepMoveT");
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах и остатках"));
  EXPECT_FALSE(w->BKl->isVisible());
  // The type list is filled on the first tick, its first entry chosen.
  EXPECT_FALSE(w->ComBoxTOnly->isEnabled());
  EXPECT_EQ(w->ComBoxTOnly->count(), 0);
  w->CBoxTypeOnly->setChecked(true);
  EXPECT_TRUE(w->ComBoxTOnly->isEnabled());
  ASSERT_EQ(w->ComBoxTOnly->count(), 2);
  w->ComBoxTOnly->setCurrentIndex(1);
  w->PCReport->setCurrentWidget(w->SheetPrint);
  EXPECT_EQ(w->Rep->KodProv, 2);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Отчет о продажах и остатках ")));
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("только документы типа Опт/2/")));
  test::windowShot(w, QStringLiteral("MenuRepMoveT"));
  w->CBoxTypeOnly->setChecked(false);
  EXPECT_FALSE(w->ComBoxTOnly->isEnabled());
  test::closeAndCheckFreed(w);
}

// The opening stock from the database ("Режим SQL"), the documents from the
// data folder.
class MoveTSql : public test::StockSql {};

TEST_F(MoveTSql, OpeningStockFromTheDatabase) {
  test::writeSalesStore("movet.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  period(1, 3, 31, 3);
  ASSERT_TRUE(RepRunsSQL());
  for (int sh : {1, -1}) {
    SCOPED_TRACE(sh);
    account(sh);
    TRepMoveT r;
    r.Work();
    EXPECT_EQ(test::compactJson(byKey(rowsOf(r))), test::compactJson(byKey(oracle(sh, 0))));
  }
  account(-1);
}

// While another station appends an invoice under the write lock, the run
// waits, then counts the whole invoice.
const char* const kTwoStations = R"({
  "whole": true, "ks": 5,
  "opening": [{"model": 7001, "name": "Бумага__", "z_c": 1, "kol": {"1": 20}}],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 7001, "name": "Бумага__", "kol": 1, "cz": 1, "cen": 2, "czg": 2}]}
  ]
})";

TEST(MoveTTwoStations, ARunWaitsForAnAppendAndCountsItWhole) {
  test::SharedStockStore store{kTwoStations};
  period(1, 3, 31, 3);
  account(1);
  FlatStoreFileLock lock;
  test::AppendWhileWaiting answer;
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  answer.other = &other;
  lock.setWaitUi(&answer);
  setFlatStoreLockBackend(&lock);
  other.start("DISABLED_SalesAppender");
  ASSERT_TRUE(other.waitFor("midway")) << other.output();
  TRepMoveT r;
  r.Work();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(answer.waits, 1);
  // 1 of the first invoice, 4 + 5 of the appended one.
  const TRepMTSale* s = r.FindSale(0, 0, 7001, 1, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->Kol, 10);
  ASSERT_NE(r.FindOst(0, 7001, 1), nullptr);
  EXPECT_DOUBLE_EQ(r.FindOst(0, 7001, 1)->KolE, 10);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  account(-1);
}

}  // namespace movettest
}  // namespace lmw

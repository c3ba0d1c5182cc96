// The purchase and sales ledgers against the oracle of
// tests/reports/fixture/books.py in both storage modes, their paged print
// (page and grand sums, the page-break mark, the widths), the refused page
// size, a failed database query told, and the windows from their menu rows.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "platform/fb/Query.h"

#include "base/text/CodePage.h"
#include "base/money/BaseNds.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/PrintBlank.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/BooksFixture.h"
#include "reports/settlements/books/TaxBooks.h"
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "reports/settlements/books/ui/FormTaxBooks.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace {

using reports::TBookPok;
using reports::TBookProd;

struct Case {
  const char* name;
  QJsonObject cond;  // the oracle's conditions beyond the period
  std::array<int, 3> begin{1, 1, 19}, end{1, 2, 19};
};

QJsonArray arr(const std::array<int, 3>& a) { return QJsonArray{a[0], a[1], a[2]}; }

void setUp(reports::TaxBookConditions& c, const Case& k) {
  test::booksPeriod(k.begin[0], k.begin[1], k.begin[2], k.end[0], k.end[1], k.end[2]);
  c.CBoxComNDS = k.cond["comnds"].toBool();
  c.CBoxZero = k.cond["zero"].toBool();
  c.CheckedTypes.clear();
  for (const auto& t : k.cond["types"].toArray()) c.CheckedTypes.insert(t.toInt());
  c.OrgObject = k.cond.contains("org") && k.cond["org"].toInt() != 1000 ? k.cond["org"].toInt() + 101 : 1000;
}

template <class Row>
void expectRows(const std::vector<Row>& got, const QJsonArray& want, bool prod) {
  ASSERT_EQ(int(got.size()), want.size());
  for (int i = 0; i < want.size(); ++i) {
    const QJsonObject w = want[i].toObject();
    const Row& r = got[size_t(i)];
    SCOPED_TRACE(testing::Message() << "row " << i << " n " << r.n);
    EXPECT_EQ(r.n, w["n"].toInt());
    EXPECT_EQ(r.kod, w["kod"].toInt());
    const QJsonArray s = w["sums"].toArray();
    ASSERT_EQ(s.size(), 6);
    double got6[6];
    if constexpr (std::is_same_v<Row, TRepBookPok>) {
      EXPECT_DOUBLE_EQ(r.k4, w["date"].toDouble());
      const double g[6] = {r.k7, r.k8a, r.k8b, r.k9a, r.k9b, r.k10};
      std::copy(g, g + 6, got6);
    } else {
      EXPECT_DOUBLE_EQ(r.k1, w["date"].toDouble());
      EXPECT_DOUBLE_EQ(r.k3a, w["paid"].toDouble());
      const double g[6] = {r.k4, r.k5a, r.k5b, r.k6a, r.k6b, r.k7};
      std::copy(g, g + 6, got6);
    }
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(got6[j], s[j].toDouble(), 1e-6) << "sum " << j;
  }
  (void)prod;
}

const std::vector<Case>& pokCases() {
  static const std::vector<Case> cases = {
      {"from 01.01.19 the basic rate is 20", {}},
      {"from 31.12.18 it is 18", {}, {31, 12, 18}},
      {"both common and receipt VAT: the receipt's wins", {{"comnds", true}, {"com", 18}, {"useprnds", true}}},
      {"the common VAT", {{"comnds", true}, {"com", 18}}, {31, 12, 18}},
      {"bookkeeping prices", {{"usebuh", true}}},
      {"zero rows kept", {{"zero", true}}},
      {"types 2 and 3 only", {{"types", QJsonArray{2, 3}}}},
      {"organisation 1", {{"org", 1}}},
  };
  return cases;
}

const std::vector<Case>& prodCases() {
  static const std::vector<Case> cases = {
      {"invoice dates", {}},
      {"payment dates", {{"da", true}}},
      {"from 31.12.18", {}, {31, 12, 18}},
      {"the move type at bookkeeping prices", {{"usemove", true}, {"movetype", 5}}},
      {"the common VAT", {{"comnds", true}, {"com", 10}}},
      {"zero rows kept", {{"zero", true}}},
      {"type 5 only", {{"types", QJsonArray{5}}}},
      {"organisation 1", {{"org", 1}}},
  };
  return cases;
}

void runPok(bool sql) {
  for (const Case& k : pokCases()) {
    SCOPED_TRACE(k.name);
    TBookPok c;
    setUp(c, k);
    c.CBoxUseBuh = k.cond["usebuh"].toBool();
    c.CBoxUsePrNDS = k.cond["useprnds"].toBool();
    globals().ComNDS = k.cond["com"].toDouble(20);
    c.Work();
    QJsonObject cond = k.cond;
    cond["begin"] = arr(k.begin), cond["end"] = arr(k.end), cond["sql"] = sql;
    expectRows(c.Rows, test::booksOracle("pok", cond), false);
  }
}

void runProd(bool sql) {
  for (const Case& k : prodCases()) {
    SCOPED_TRACE(k.name);
    TBookProd c;
    setUp(c, k);
    c.CBoxDA = k.cond["da"].toBool();
    c.CBoxUseMove = k.cond["usemove"].toBool();
    c.MoveType = k.cond["movetype"].toInt(-1);
    globals().ComNDS = k.cond["com"].toDouble(20);
    c.Work();
    QJsonObject cond = k.cond;
    cond["begin"] = arr(k.begin), cond["end"] = arr(k.end), cond["sql"] = sql;
    expectRows(c.Rows, test::booksOracle("prod", cond), true);
  }
}

class TaxBooks : public ::testing::Test {
 protected:
  test::BooksFiles f;
};

TEST_F(TaxBooks, ThePurchaseLedgerEqualsTheOracle) { runPok(false); }
TEST_F(TaxBooks, TheSalesLedgerEqualsTheOracle) { runProd(false); }

// The period starts the basic rate: the heading names it, and it stays set.
TEST_F(TaxBooks, TheHeadingNamesTheRateOfThePeriod) {
  for (auto [day, month, year, rate] : {std::tuple{31, 12, 18, "18"}, std::tuple{1, 1, 19, "20"}}) {
    test::booksPeriod(day, month, year, 1, 2, 19);
    TBookPok c;
    c.Work();
    EXPECT_EQ(BaseNds().Text, QString::fromLatin1(rate));
    EXPECT_TRUE(test::bookPrint(c.PrintFN).join('\n').contains(QStringLiteral("по ставке ") + QLatin1String(rate) + '%'));
  }
}

// Page size 3: with three rows no break; with four the break follows the
// third, then the last page's sums and the grand sums; "</NP" only with
// "StandartPrint", after each page's totals.
TEST_F(TaxBooks, ThePurchaseLedgerBreaksItsPages) {
  for (bool standart : {false, true}) {
    globals().StandartPrint = standart;
    for (int endDay : {15, 1}) {
      SCOPED_TRACE(testing::Message() << standart << " end " << endDay);
      test::booksPeriod(1, 1, 19, endDay, endDay == 1 ? 2 : 1, 19);
      TBookPok c;
      c.EdCount = QStringLiteral("3");
      c.Work();
      ASSERT_EQ(c.Rows.size(), endDay == 15 ? 3u : 4u);
      const QStringList lines = test::bookPrint(c.PrintFN);
      QStringList kinds;  // h: heading, r: row, t: totals, p: page mark
      for (const QString& l : lines) {
        if (l.startsWith(QStringLiteral(" ").repeated(170)) && l.contains(QStringLiteral("страница"))) kinds << "h";
        else if (l.contains(QStringLiteral("Всего   |"))) kinds << "t";
        else if (l == QStringLiteral("</NP")) kinds << "p";
        else if (l.startsWith('|') && l.mid(1, 5).trimmed().toInt() > 0) kinds << "r";
      }
      const QString got = kinds.join(QString());
      QString want = endDay == 15 ? QStringLiteral("hrrrt") + (standart ? "" : "") + QStringLiteral("t")
                                  : QStringLiteral("hrrrt") + QString(standart ? "p" : "") + QStringLiteral("hrtt");
      if (standart) want += QStringLiteral("p");
      EXPECT_EQ(got, want);
      // The grand sums hold every row, the last page's only its own.
      const QStringList totals = lines.filter(QStringLiteral("Всего   |"));
      double all = 0;
      for (const auto& r : c.Rows) all += r.k7;
      EXPECT_EQ(totals.last().mid(109, 12).trimmed(), QString::number(all, 'f', 2));
      if (endDay == 1) { EXPECT_EQ(totals[1].mid(109, 12).trimmed(), QString::number(c.Rows[3].k7, 'f', 2)); }
    }
  }
  globals().StandartPrint = false;
}

// The printed ledgers' figures: each data row's six sums (the last six
// amounts of the row) and the grand totals against the fixture's rows, in
// the ledger's order, whatever the grid holds.
TEST_F(TaxBooks, ThePrintedSumsAreTheOraclesRows) {
  TBookPok pok;
  pok.Work();
  TBookProd prod;
  prod.Work();
  const QJsonObject cond{{"begin", QJsonArray{1, 1, 19}}, {"end", QJsonArray{1, 2, 19}}, {"sql", false}};
  static const QRegularExpression amount(QStringLiteral("^ *-?\\d+\\.\\d\\d$"));
  for (auto [name, report] : {std::pair{pok.PrintFN, "pok"}, std::pair{prod.PrintFN, "prod"}}) {
    SCOPED_TRACE(report);
    const QJsonArray want = test::booksOracle(report, cond);
    ASSERT_GE(want.size(), 3);
    QStringList got, wanted;
    double totals[6] = {};
    for (const QJsonValue& v : want) {
      QStringList s;
      int j = 0;
      for (const QJsonValue& x : v["sums"].toArray()) {
        s << QString::number(x.toDouble(), 'f', 2);
        totals[j++] += x.toDouble();
      }
      wanted << s.join(QLatin1Char(' '));
    }
    QStringList t;
    for (double x : totals) t << QString::number(x, 'f', 2);
    wanted << t.join(QLatin1Char(' '));
    QString grand;  // the last totals line: the pages' own come before it
    for (const QString& l : test::bookPrint(name)) {
      // A row begins with its running number (the purchase ledger) or its
      // invoice's date (the sales ledger).
      const bool row = l.startsWith(QLatin1Char('|')) && (l.mid(1, 5).trimmed().toInt() > 0 || l.at(1).isDigit());
      const bool total = l.contains(QStringLiteral("Всего   |"));
      if (!row && !total) continue;
      QStringList sums;
      for (const QString& f : l.split(QLatin1Char('|')))
        if (amount.match(f).hasMatch()) sums << f.trimmed();
      (total ? grand : got.emplace_back()) = sums.mid(sums.size() - 6).join(QLatin1Char(' '));
    }
    got << grand;
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), wanted.join(QLatin1Char('\n')).toStdString());
  }
}

// Every line of the two ledgers below their title but the empty ones is as
// wide as the frame: 186 and 165 characters with the 0 % column widened
// from 5 to 12.
TEST_F(TaxBooks, EveryLineIsAsWideAsTheFrame) {
  TBookPok pok;
  pok.EdCount = QStringLiteral("2");
  pok.Work();
  TBookProd prod;
  prod.EdCount = QStringLiteral("2");
  prod.CBoxNotDA = true;
  prod.Work();
  for (auto [name, width] : {std::pair{pok.PrintFN, 193}, std::pair{prod.PrintFN, 172}}) {
    int checked = 0;
    for (const QString& l : test::bookPrint(name).mid(4)) {
      if (l.isEmpty() || l == QStringLiteral("</NP")) continue;
      EXPECT_EQ(l.size(), width) << l.toStdString();
      ++checked;
    }
    EXPECT_GT(checked, 20);
  }
}

// The sales ledger's numbers: the additional number, the main one when
// asked, or consecutive numbers from "EdFirst" over the printed rows.
TEST_F(TaxBooks, TheSalesLedgerNumbersItsRows) {
  const struct {
    bool enumerate, real;
    std::vector<int> numbers;
  } cases[] = {{false, false, {503, 4, 5, 509, 10}}, {false, true, {3, 4, 5, 9, 10}}, {true, false, {7, 8, 9, 10, 11}}};
  for (const auto& k : cases) {
    TBookProd c;
    c.CBoxEnum = k.enumerate;
    c.CBoxRealNum = k.real;
    c.EdFirst = QStringLiteral("7");
    c.Work();
    std::vector<int> got;
    for (const QString& l : test::bookPrint(c.PrintFN))
      if (l.startsWith('|') && l.mid(1, 2).at(0).isDigit()) got.push_back(l.mid(10, 5).trimmed().toInt());
    EXPECT_EQ(got, k.numbers) << k.enumerate << k.real;
    EXPECT_EQ(c.StGrid.cell(0, 1), QStringLiteral("05.01.19 ") + QString::number(k.numbers[0]));
  }
}

// A move-type invoice shows "Перемещение" without INN and KPP; a receipt
// without an invoice number shows its note cut to 20.
TEST_F(TaxBooks, TheClientAndInvoiceColumns) {
  TBookProd prod;
  prod.CBoxUseMove = true;
  prod.MoveType = 5;
  prod.Work();
  const QString moved = test::bookPrint(prod.PrintFN).filter(QStringLiteral("Перемещение")).value(0);
  ASSERT_FALSE(moved.isEmpty());
  EXPECT_EQ(moved.mid(47, 26), QStringLiteral("            |            |"));
  TBookPok pok;
  pok.Work();
  EXPECT_EQ(pok.StGrid.cell(1, 3), QStringLiteral("без счета-фактуры, п"));
  EXPECT_EQ(pok.StGrid.cell(5, 3), QStringLiteral("7703000003"));
  EXPECT_EQ(pok.StGrid.cell(6, 3), QStringLiteral("770301001"));
  EXPECT_EQ(pok.StGrid.cell(1, 4), QStringLiteral("03.01.19 7"));
}

// A page size below 1 stops the run before it reads; a text that is no
// number is read as 40.
TEST_F(TaxBooks, APageSizeBelowOneStopsTheRun) {
  for (const char* text : {"0", "-3"}) {
    TBookPok c;
    c.EdCount = QString::fromLatin1(text);
    EXPECT_THROW(c.Work(), reports::BookInputError) << text;
    EXPECT_TRUE(c.Rows.empty());
    TBookProd p;
    p.EdCount = QString::fromLatin1(text);
    EXPECT_THROW(p.Work(), reports::BookInputError) << text;
  }
  TBookPok c;
  c.EdCount = QStringLiteral("x");
  c.Work();
  EXPECT_EQ(c.Rows.size(), 4u);
}

// On the PDF printer the page count follows the page-break marks: page
// size 2 over four rows marks the first page's end and the grand sums'
// end (two empty lines follow it, a page of their own) with
// "StandartPrint"; without it the short ledger is one page.
TEST_F(TaxBooks, ThePrinterBreaksThePagesWhereTheLedgerSays) {
  QTemporaryDir dir;
  printer::currentPrinter().setPdfFolder(dir.path());
  printer::currentPrinter().refresh();
  printer::currentPrinter().setPrinterName(QStringLiteral("PDF"));
  installPrintForms();
  reports::registerSettlementWindows(shell::windowRegistry());
  std::vector<int> pages;
  int marks = 0;
  for (bool standart : {false, true}) {
    globals().StandartPrint = standart;
    auto w = test::openBookRow<reports::TFormRepBookPok>("MenuBookPok");
    ASSERT_TRUE(w);
    w->EdCount->setText(QStringLiteral("2"));
    w->ButtonWorkClick();
    marks = int(test::bookPrint(w->PrintFN).count(QStringLiteral("</NP")));
    w->ButtonPrintClick();
    for (const auto& m : f.env.boxes.rec.journal) ADD_FAILURE() << m.text.toStdString();
  }
  globals().StandartPrint = false;
  for (const QJsonObject& job : printer::readPdfJournal(dir.path())) {
    const QString info =
        QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {job.value(QStringLiteral("file")).toString()}));
    const QString line = info.split('\n').filter(QStringLiteral("Pages:")).value(0);
    pages.push_back(line.mid(6).trimmed().toInt());
  }
  printer::currentPrinter().setPdfFolder({});
  printer::currentPrinter().refresh();
  EXPECT_EQ(marks, 2);
  // The book is too wide for 8 points even on a landscape sheet: each of
  // its pages runs to two sheets across.
  EXPECT_EQ(pages, (std::vector<int>{2, 2 * (marks + 1)}));
  for (const QJsonObject& job : printer::readPdfJournal(dir.path()))
    EXPECT_EQ(job.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
}

// The rows of a January run of both ledgers: every line of the fixture is
// at 20, 10 or 0 %, so each row's columns add up to its total; the receipt
// of 10.01.19 (5 x 50 at 0 %) and the invoice of 05.01.19 (1 x 50 at 0 %)
// show their 0 % sales in the grid's "по ставке 0%" column.
void expectColumnsAddUp() {
  TBookPok pok;
  pok.Work();
  TBookProd prod;
  prod.Work();
  ASSERT_EQ(pok.Rows.size(), 4u);
  ASSERT_EQ(prod.Rows.size(), 5u);
  for (const auto& r : pok.Rows) EXPECT_NEAR(r.k8a + r.k8b + r.k9a + r.k9b + r.k10, r.k7, 1e-9) << "receipt " << r.n;
  for (const auto& r : prod.Rows) EXPECT_NEAR(r.k5a + r.k5b + r.k6a + r.k6b + r.k7, r.k4, 1e-9) << "invoice " << r.n;
  QStringList zeroPok, zeroProd;
  for (int row = 1; row < pok.StGrid.rows; ++row) zeroPok << pok.StGrid.cell(13, row);
  for (int row = 1; row < prod.StGrid.rows; ++row) zeroProd << prod.StGrid.cell(10, row);
  // By hand: receipts 8 (01.01), 7 (05.01), 2 (10.01), 3 (15.01); invoices
  // 3 (05.01), 4, 5, 9 and 10 (18.01).
  EXPECT_EQ(zeroPok.join(QLatin1Char(',')), QStringLiteral(",,250.00,"));
  EXPECT_EQ(zeroProd.join(QLatin1Char(',')), QStringLiteral("50.00,,,,"));
  EXPECT_EQ(pok.StGrid.cell(13, 0), QStringLiteral("по ставке 0%"));
  EXPECT_EQ(prod.StGrid.cell(10, 0), QStringLiteral("по ставке 0%"));
}

TEST_F(TaxBooks, EachRowsColumnsAddUpToItsTotal) { expectColumnsAddUp(); }

// Over the first page the book's name, the organisation it is for (the
// firm when all are chosen) and the period, before the page heading.
TEST_F(TaxBooks, TheBooksBeginWithTheirTitle) {
  const QString firm = globals().FirmName, inn = globals().FirmINN;
  globals().FirmName = QStringLiteral("ООО Наша фирма");
  globals().FirmINN = QStringLiteral("7700000001");
  const struct {
    int org;
    const char* who;
  } cases[] = {{1000, "ООО Наша фирма"}, {1 + 101, "ООО Вторая"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.who);
    TBookPok pok;
    pok.OrgObject = k.org;
    pok.Work();
    TBookProd prod;
    prod.OrgObject = k.org;
    prod.Work();
    const QString ids = k.org == 1000 ? QStringLiteral(" ИНН 7700000001") : QStringLiteral(" ИНН ");
    const QString who = QString::fromUtf8(k.who);
    EXPECT_EQ(test::bookPrint(pok.PrintFN).mid(0, 5),
              (QStringList{QStringLiteral(" Книга покупок"), QStringLiteral(" Покупатель ") + who, ids,
                           QStringLiteral(" Покупка за период с 01.01.19 по 01.02.19."), QString()}));
    EXPECT_EQ(test::bookPrint(prod.PrintFN).mid(0, 5),
              (QStringList{QStringLiteral(" Книга продаж"), QStringLiteral(" Продавец ") + who, ids,
                           QStringLiteral(" Продажа за период с 01.01.19 по 01.02.19."), QString()}));
  }
  globals().FirmName = firm;
  globals().FirmINN = inn;
}

class TaxBooksSql : public test::BooksSql {};

TEST_F(TaxBooksSql, EachRowsColumnsAddUpToItsTotal) { expectColumnsAddUp(); }

TEST_F(TaxBooksSql, ThePurchaseLedgerEqualsTheOracle) { runPok(true); }
TEST_F(TaxBooksSql, TheSalesLedgerEqualsTheOracle) { runProd(true); }

// The documents' lines come over ranges of their IDs: the statements a run
// takes stay the same for 3 added receipts and invoices as for 30, and each
// added document is in its ledger with its lines' sum.
TEST_F(TaxBooksSql, LinesByRangesNotByDocument) {
  // Added document k: one line of 1 + k at 10 (VAT 20 % in the price), in the
  // period, posted.
  const auto add = [&](int from, int to) {
    const struct {
      const char *head, *partner, *lines;
    } books[] = {{"PZ", "K_P", "PT"}, {"NZ", "KOD", "NT"}};
    for (int k = from; k < to; ++k)
      for (const auto& b : books) {
        exec(QStringLiteral("INSERT INTO %1 (%1_ID, %1_N, %1_%2, %1_DAT, %1_KURS, %1_F1, %1_F2) "
                            "VALUES (%3, %4, 1002, '2019-01-15', 1, 1, 1)")
                 .arg(QLatin1String(b.head), QLatin1String(b.partner))
                 .arg(5000 + k)
                 .arg(800 + k));
        exec(QStringLiteral("INSERT INTO %1 (ID, NN, S, SEK, KOL, CZ, CZG, PNDS) VALUES (%2, 17, 2, 1, %3, 10, 10, 20)")
                 .arg(QLatin1String(b.lines))
                 .arg(5000 + k)
                 .arg(1 + k));
      }
  };
  struct Run {
    long long statements;
    std::map<int, double> added;  // number: sum
  };
  // A ledger's run: its statements and the added documents' rows.
  const auto ledger = [](auto book) {
    const long long before = fb::Query::statementsRun();
    book.Work();
    Run r{fb::Query::statementsRun() - before, {}};
    for (const auto& row : book.Rows)
      if (row.n >= 800) r.added[row.n] = row.SumMoney;
    return r;
  };
  const auto pok = [&] { return ledger(TBookPok()); };
  const auto prod = [&] { return ledger(TBookProd()); };
  const auto expected = [](int count) {
    std::map<int, double> m;
    for (int k = 0; k < count; ++k) m[800 + k] = 10.0 * (1 + k);
    return m;
  };
  const auto near = [](const std::map<int, double>& got, const std::map<int, double>& want) {
    if (got.size() != want.size()) return false;
    for (const auto& [n, v] : want)
      if (!got.count(n) || std::abs(got.at(n) - v) > 1e-6) return false;
    return true;
  };
  DataMod().DisConnectDB();
  add(0, 3);
  const Run pok3 = pok(), prod3 = prod();
  EXPECT_TRUE(near(pok3.added, expected(3)));
  EXPECT_TRUE(near(prod3.added, expected(3)));
  DataMod().DisConnectDB();
  add(3, 30);
  const Run pok30 = pok(), prod30 = prod();
  EXPECT_TRUE(near(pok30.added, expected(30)));
  EXPECT_TRUE(near(prod30.added, expected(30)));
  EXPECT_EQ(pok30.statements, pok3.statements) << "receipts";
  EXPECT_EQ(prod30.statements, prod3.statements) << "invoices";
}

// A query the database refuses: the run says so instead of showing an empty
// ledger.
TEST_F(TaxBooksSql, AFailedQueryIsTold) {
  DataMod().DisConnectDB();
  exec(QStringLiteral("ALTER TABLE PZ DROP PZ_SF_TIME"));
  exec(QStringLiteral("ALTER TABLE NZ DROP NZ_SF_TIME"));
  TBookPok pok;
  try {
    pok.Work();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Не удалось прочитать приходы"))) << e.what();
  }
  TBookProd prod;
  EXPECT_THROW(prod.Work(), std::runtime_error);
}

// ---- The windows, from their menu rows ----


class TaxBookWindows : public ::testing::Test {
 protected:
  test::BooksFiles f;
  void SetUp() override { reports::registerSettlementWindows(shell::windowRegistry()); }
};

TEST_F(TaxBookWindows, TheLedgersOpenFromTheirMenuRowsAndRun) {
  {
    auto w = test::openBookRow<reports::TFormRepBookPok>("MenuBookPok");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->EdCount->text(), QStringLiteral("50"));
    w->resize(1000, 700);
    test::booksShot(w.get(), QStringLiteral("MenuBookPok-conditions"));
    w->ButtonWorkClick();
    test::booksShot(w.get(), QStringLiteral("MenuBookPok-print"));
    EXPECT_TRUE(f.env.boxes.rec.journal.isEmpty());
    EXPECT_EQ(w->StGridData.rows, 5);
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("ООО Поставщик")));
  }
  {
    auto w = test::openBookRow<reports::TFormRepBookProd>("MenuBookProd");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->EdFirst->isEnabled());
    w->CBoxEnum->setChecked(true);
    EXPECT_TRUE(w->EdFirst->isEnabled());
    w->resize(1000, 700);
    test::booksShot(w.get(), QStringLiteral("MenuBookProd-conditions"));
    w->ButtonWorkClick();
    EXPECT_TRUE(f.env.boxes.rec.journal.isEmpty());
    EXPECT_EQ(w->StGridData.rows, 6);
    w->PCReport->setCurrentWidget(w->SheetGrid);
    test::booksShot(w.get(), QStringLiteral("MenuBookProd-grid"));
    // A page size of 0: a message, the focus on the edit, the print untouched.
    w->EdCount->setText(QStringLiteral("0"));
    w->ButtonWorkClick();
    ASSERT_EQ(f.env.boxes.rec.journal.size(), 1);
    EXPECT_TRUE(f.env.boxes.rec.journal[0].text.contains(QStringLiteral("Кол-во строк на странице")));
  }
}

}  // namespace
}  // namespace lmw

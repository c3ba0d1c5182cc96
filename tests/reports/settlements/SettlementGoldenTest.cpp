// The print views of the settlement reports byte for byte against their
// golden copies in tests/reports/settlements/golden (Windows-1251, CR LF,
// the clock of the tests; LMW_UPDATE_GOLDEN rewrites the copies: read the
// diff against the layouts before committing it).
#include <gtest/gtest.h>

#include <cmath>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "reports/settlements/CardText.h"
#include "reports/settlements/LaidOut.h"
#include "reports/settlements/debts/DolgKl.h"
#include "reports/settlements/cards/MoveKl.h"
#include "reports/settlements/cards/RepKlVed.h"
#include "reports/settlements/cards/RepVedKl.h"
#include "reports/settlements/SettleFixture.h"

namespace lmw {
namespace {

void expectSettleGolden(const QString& tempName, const QString& golden) {
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + tempName);
  const QString path = test::fixturePath(QStringLiteral("reports/settlements/golden/") + golden);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(path, text);
  EXPECT_EQ(cp::fromCp1251(text).toStdString(), cp::fromCp1251(test::readFile(path)).toStdString()) << golden.toStdString();
  EXPECT_EQ(text, test::readFile(path)) << golden.toStdString();
}

// Every frame and table line of a reconciliation act as wide as its frame
// (117 characters): a row that lacks a cell leaves its border short.
void expectActTableWhole() {
  const QStringList lines =
      cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/asv-FormMoveKl.txt"))).split(QStringLiteral("\r\n"));
  int table = 0;
  for (const QString& l : lines) {
    if (!l.startsWith(QLatin1Char('|')) && !l.startsWith(QLatin1Char('+'))) continue;
    ++table;
    EXPECT_EQ(l.size(), 117) << l.toStdString();
    EXPECT_TRUE(l.endsWith(QLatin1Char('|')) || l.endsWith(QLatin1Char('+'))) << l.toStdString();
  }
  EXPECT_GE(table, 8);
}

// The figures of a reconciliation act read from its table: a line per
// balance, operation and turnover line, "label: firm's debit, firm's
// credit, client's debit, client's credit", "_" for a blank cell and "'"
// between thousands dropped; a money operation's text without its number.
QStringList actFigures() {
  static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
  const auto cell = [](QString t) {
    t = t.remove(QLatin1Char('\'')).trimmed();
    return t.isEmpty() ? QStringLiteral("_") : QString::number(t.toDouble());
  };
  QStringList out;
  for (const QString& l :
       cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/asv-FormMoveKl.txt"))).split(QStringLiteral("\r\n"))) {
    QStringList f = l.split(QLatin1Char('|'));
    if (f.size() < 6) continue;
    QString label = f[1].trimmed();
    if (date.match(label).hasMatch()) {
      QString what = f[2].trimmed();
      if (what.startsWith(QStringLiteral("Поступление(выплата) денег"))) what = QStringLiteral("Поступление(выплата) денег");
      label += QLatin1Char(' ') + what;
      f.removeAt(2);
    } else if (!label.contains(QStringLiteral("Сальдо")) && !label.contains(QStringLiteral("Обороты"))) {
      continue;
    }
    out << label + QStringLiteral(": ") + cell(f[2]) + QLatin1Char(' ') + cell(f[3]) + QLatin1Char(' ') + cell(f[4]) +
               QLatin1Char(' ') + cell(f[5]);
  }
  return out;
}

// The same worked from an opening balance and the settlement card's rows of
// the fixture (settle.py card): a sales invoice and money to the client in
// the firm's debit, the rest in its credit; a balance above zero (the firm
// owes) in the firm's credit cell, else negated in its debit cell; the
// client's cells blank. Layout 3 (`numbered`) lists no rows and numbers its
// three lines.
QStringList actFiguresOf(double opening, const QJsonArray& rows, const QString& begin, const QString& end,
                         bool numbered = false) {
  const auto fig = [](double v) { return QString::number(std::round(v * 100) / 100 + 0.0); };
  const auto balance = [&](double b) {
    return b > 0 ? QStringLiteral("_ %1 _ _").arg(fig(b)) : QStringLiteral("%1 _ _ _").arg(fig(-b));
  };
  const auto cell = [&](double v) { return v != 0 ? fig(v) : QStringLiteral("_"); };
  const auto no = [&](int n) { return numbered ? QStringLiteral("%1 ").arg(n) : QString(); };
  QStringList out{no(1) + QStringLiteral("Сальдо на ") + begin + QStringLiteral(": ") + balance(opening)};
  double debit = 0, credit = 0, sum = opening;
  for (const QJsonValue& v : rows) {
    const QJsonArray r = v.toArray();
    const int packed = r[0].toInt();
    const QString day = QDate(2000 + packed / 10000, packed / 100 % 100, packed % 100).toString(QStringLiteral("dd.MM.yy"));
    const double d = r[3].toDouble(), c = r[4].toDouble();
    debit += d, credit += c, sum += c - d;
    if (!numbered)
      out << day + QLatin1Char(' ') +
                 (r[2].toInt() == 5 ? QStringLiteral("Поступление(выплата) денег")
                                    : QStringLiteral("Накладная N %1").arg(r[1].toInt())) +
                 QStringLiteral(": ") + cell(d) + QLatin1Char(' ') + cell(c) + QStringLiteral(" _ _");
  }
  out << no(2) + QStringLiteral("Обороты за период: %1 %2 _ _").arg(fig(debit), fig(credit));
  out << no(3) + QStringLiteral("Сальдо на ") + end + QStringLiteral(": ") + balance(sum);
  return out;
}

void expectActFigures(const QStringList& want) {
  EXPECT_EQ(actFigures().join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

// The print view from its column headings down to the balance line against
// the fixture's own layout of its reading of the store (settle.py
// dolgkl_print): the figures, names and columns a golden copy alone would
// take as they first came out.
void expectDebtsLayout(const QJsonObject& cond) {
  const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/dolgkl-FormDolgKl.txt")));
  const QStringList got = text.split(QStringLiteral("\r\n"));
  const qsizetype at = got.indexOf(QRegularExpression(QStringLiteral(" +Наименование клиента.*")));
  ASSERT_GE(at, 0) << text.toStdString();
  const QJsonArray want = test::settleOracle("dolgkl_print", cond).array();
  ASSERT_FALSE(want.isEmpty());
  for (qsizetype i = 0; i < want.size(); ++i)
    EXPECT_EQ(got.value(at + i).toStdString(), want[i].toString().toStdString()) << "line " << i;
}

// The settlement sheet from its first client block down against the
// fixture's layout of its own rows (settle.py ved_print); the notes'
// column, which the fixture does not word, is left out of the comparison.
void expectSheetLayout(const QJsonObject& cond) {
  const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/RVedKl-FormRepVedKl.txt")));
  QStringList got = text.split(QStringLiteral("\r\n"));
  const QJsonArray want = test::settleOracle("ved_print", cond).array();
  ASSERT_FALSE(want.isEmpty());
  const qsizetype at = got.indexOf(want[1].toString());  // the first client's heading
  ASSERT_GE(at, 1) << text.toStdString();
  const QString mask(30, QLatin1Char('~'));
  for (qsizetype i = 0; i < want.size(); ++i) {
    QString line = got.value(at - 1 + i);
    if (want[i].toString().mid(13, 30) == mask) line.replace(13, 30, mask);
    EXPECT_EQ(line.toStdString(), want[i].toString().toStdString()) << "line " << i;
  }
}

// The settlement card's operations and totals against the fixture's card
// over the same store.
void expectCardFigures(const QJsonObject& cond) {
  const QJsonObject want = test::settleOracle("card", cond).object();
  ASSERT_FALSE(want.isEmpty());
  test::CardFigures w = test::cardFiguresOf(want["opening"].toDouble(), want["rows"].toArray(), 3, 4);
  EXPECT_EQ(w.totals.toStdString(), QStringLiteral("%1 %2 %3")
                                       .arg(want["debit"].toDouble())
                                       .arg(want["credit"].toDouble())
                                       .arg(want["closing"].toDouble())
                                       .toStdString());
  test::expectCardFigures(globals().DirTemp + QStringLiteral("/karta1-FormMoveKl.txt"), w);
}

class SettlementGolden : public ::testing::Test {
 protected:
  test::SettleFiles f;
  void SetUp() override { globals().FirmName = QStringLiteral("ООО Фирма"); }
};

TEST_F(SettlementGolden, TheCard) {
  reports::ParamRec().k = 1001;
  reports::TMoveKl c;
  c.Work();
  expectSettleGolden(QStringLiteral("karta1-FormMoveKl.txt"), QStringLiteral("karta1-client.txt"));
  expectCardFigures({{"begin", test::march()}, {"end", test::april()}, {"kl", 1001}, {"org", 1000}});
  // A group with the containers in use: their counts and balances.
  globals().VideoBox = true;
  reports::ParamRec().k = 101;
  reports::TMoveKl g;
  g.Work();
  expectSettleGolden(QStringLiteral("karta1-FormMoveKl.txt"), QStringLiteral("karta1-boxes.txt"));
  // The group's operations and totals, the containers' counts beside them.
  expectCardFigures({{"begin", test::march()}, {"end", test::april()}, {"kl", 101}, {"org", 1000}});
}

// The acts of a set balance: +1500 in the firm's credit cell without rows,
// -1500 in its debit cell with the card's rows, -250.5 in words, 0.0005
// within the thresholds of layout 3.
TEST_F(SettlementGolden, TheActs) {
  reports::ParamRec().k = 1001;
  reports::TMoveKl c;
  c.CBoxA = true;
  c.EdDirector = QStringLiteral("Петров П.П.");
  c.EdGlavBuh = QStringLiteral("Сидорова С.С.");
  c.EdDog = QStringLiteral("N 12 от 01.01.24");
  c.Work();
  c.SumB = -1500;
  c.PrintA0();
  expectSettleGolden(QStringLiteral("asv-FormMoveKl.txt"), QStringLiteral("asv-1-minus1500.txt"));
  expectActTableWhole();
  // The card's operations of March by the fixture; the closing line dated
  // the day after the last one. By hand: 1500 owed, 110 sold, 157 paid or
  // received leave 1453.
  const QJsonObject card = test::settleOracle("card", {{"begin", test::march()}, {"end", test::april()}, {"kl", 1001}, {"org", 1000}}).object();
  ASSERT_EQ(card["rows"].toArray().size(), 6) << QJsonDocument(card).toJson().toStdString();
  QStringList want = actFiguresOf(-1500, card["rows"].toArray(), QStringLiteral("начало периода"), QStringLiteral("19.03.24"));
  EXPECT_EQ(want.last().toStdString(), "Сальдо на 19.03.24: 1453 _ _ _");
  expectActFigures(want);
  c.StGRep.clear();
  c.SumB = 1500;
  c.PrintA0();
  expectSettleGolden(QStringLiteral("asv-FormMoveKl.txt"), QStringLiteral("asv-1-plus1500.txt"));
  expectActTableWhole();
  expectActFigures(actFiguresOf(1500, {}, QStringLiteral("начало периода"), QStringLiteral("01.04.24")));
  c.SumB = -250.5;
  c.PrintA1();
  expectSettleGolden(QStringLiteral("asv-FormMoveKl.txt"), QStringLiteral("asv-2-minus250.5.txt"));
  expectActTableWhole();
  expectActFigures(actFiguresOf(-250.5, {}, QStringLiteral("01.03.24"), QStringLiteral("01.04.24")));
  const QString act = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/asv-FormMoveKl.txt")));
  EXPECT_TRUE(act.contains(QStringLiteral("  на 01.04.24 задолженность составляет Двести пятьдесят руб. 50 коп.\r\n"
                                          "  в пользу ООО Фирма\r\n")))
      << act.toStdString();
  c.SumB = 0.0005;
  c.PrintA2();
  expectSettleGolden(QStringLiteral("asv-FormMoveKl.txt"), QStringLiteral("asv-3-0.0005.txt"));
  expectActTableWhole();
  // Within the thresholds: no debt is stated, and none is said to be absent.
  expectActFigures(actFiguresOf(0.0005, {}, QStringLiteral("01.03.24"), QStringLiteral("01.04.24"), true));
  EXPECT_FALSE(cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/asv-FormMoveKl.txt")))
                   .contains(QStringLiteral("задолженность")));
}

TEST_F(SettlementGolden, TheDebts) {
  reports::ParamRec().k = 101;
  reports::TDolgKl d;
  d.CBoxReal = d.CBoxDat = d.CBoxTel = d.CBoxMg = true;
  ASSERT_TRUE(d.Work());
  expectSettleGolden(QStringLiteral("dolgkl-FormDolgKl.txt"), QStringLiteral("dolgkl-buyers.txt"));
  expectDebtsLayout({{"end", test::april()}, {"group", 101}, {"real", true}, {"tel", true}, {"dat", true}, {"mg", true}});
  reports::ParamRec().k = 102;
  reports::TDolgKl s;
  s.CBoxReal = s.CBoxIndCred = true;
  s.ComBoxSort = 1;
  ASSERT_TRUE(s.Work());
  expectSettleGolden(QStringLiteral("dolgkl-FormDolgKl.txt"), QStringLiteral("dolgkl-suppliers.txt"));
  expectDebtsLayout({{"end", test::april()}, {"group", 102}, {"real", true}, {"ind", true}, {"sort", 1}});
  reports::ParamRec().k = 101;
  reports::TDolgKl g;
  g.CBoxGrup = true;
  ASSERT_TRUE(g.Work());
  expectSettleGolden(QStringLiteral("dolgkl-FormDolgKl.txt"), QStringLiteral("dolgkl-subgroups.txt"));
  // By hand: ИП Альфа's 1453 and the 60 of Гамма below it, ООО Бета's 137.20.
  test::expectLaidOut(QStringLiteral("dolgkl-FormDolgKl.txt"), QStringLiteral(" +Наименование клиента.*"), 0, "settle_print.py",
                      "dolgkl_grup", test::settleJson(), {{"end", test::april()}, {"group", 101}}, false);
  EXPECT_TRUE(cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/dolgkl-FormDolgKl.txt")))
                  .contains(QStringLiteral("  1  1001  ИП Альфа                                1513.00          - \r\n")));
}

TEST_F(SettlementGolden, TheSheets) {
  reports::ParamRec().k = 101;
  reports::TRepVedKl v;
  ASSERT_TRUE(v.Work());
  expectSettleGolden(QStringLiteral("RVedKl-FormRepVedKl.txt"), QStringLiteral("RVedKl-buyers.txt"));
  expectSheetLayout({{"begin", test::march()}, {"end", test::april()}, {"kl", 101}});
  reports::ParamRec().k = -1;
  reports::TRepKlVed k;
  ASSERT_TRUE(k.Work());
  expectSettleGolden(QStringLiteral("klved-FormRepKlVed.txt"), QStringLiteral("klved-all.txt"));
  // The whole table: rows, the managers' subtotals (the store names no
  // manager: "" for numbers 1 to 200, "*" for none) and the grand total.
  const QJsonObject all{{"begin", test::march()}, {"end", test::april()}, {"kl", -1}};
  test::expectLaidOut(QStringLiteral("klved-FormRepKlVed.txt"), QStringLiteral("^\\+-+\\+$"), 0, "settle_print.py", "klved_all",
                      test::settleJson(), all);
  {
    // The client lines against the fixture's layout of its own rows.
    QStringList want;
    for (const QJsonValue& v :
         test::settleOracle("klved_print", {{"begin", test::march()}, {"end", test::april()}, {"kl", -1}}).array())
      want << v.toString();
    ASSERT_FALSE(want.isEmpty());
    QStringList got;
    for (const QString& l : cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/klved-FormRepKlVed.txt")))
                                .split(QStringLiteral("\r\n")))
      if (l.startsWith(QLatin1Char('|')) && !l.contains(QStringLiteral("Итого")) && !l.contains(QStringLiteral("Покупатель  |")))
        got << l;
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
  }
  reports::TRepKlVed cells;
  cells.CBoxCell = true;
  ASSERT_TRUE(cells.Work());
  expectSettleGolden(QStringLiteral("klved-FormRepKlVed.txt"), QStringLiteral("klved-cells.txt"));
  // By cells: ИП Альфа alone in cell 2, the rest in none, ordered by
  // manager and name within a cell.
  QJsonObject byCell = all;
  byCell["cell"] = true;
  test::expectLaidOut(QStringLiteral("klved-FormRepKlVed.txt"), QStringLiteral("^\\+-+\\+$"), 0, "settle_print.py", "klved_all",
                      test::settleJson(), byCell);
}

}  // namespace
}  // namespace lmw

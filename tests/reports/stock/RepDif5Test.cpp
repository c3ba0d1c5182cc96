// Report (5) over the database's shortage protocol written by the data
// module's writer: the end day excluded, rows without a code dropped or
// kept as ID + 1000000, small codes dropped, goods totals, the lost profit
// of both prices, empty in file mode, and the modal entry for one client
// and day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "db/dm/Journals.h"
#include "db/TableRecords.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/orders/RepDif.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/orders/FormRepDif.h"

namespace lmw {
namespace {

using namespace reports;

class RepDif5 : public test::StockSql {
 protected:
  void SetUp() override {
    test::StockSql::SetUp();
    TParamRec& p = ParamRec();
    p.db = 5, p.mb = 3, p.gb = 24;
    p.de = 6, p.me = 3, p.ge = 24;
    p.k = -1;
    p.k_set.clear();
    // The protocol's rows, into the database and, for the reference, into
    // a description of their own.
    QJsonArray desc;
    for (const Shortage& x : kShortages) {
      add(x);
      desc.append(QJsonObject{{"d", QJsonArray{x.d, 3, 24}}, {"nn", x.nn}, {"name", QString::fromUtf8(x.name)},
                              {"kol", x.kol}, {"z", x.z}, {"r", x.r}, {"kl", x.kl}, {"sh", x.sh}});
    }
    descPath = dir.filePath(QStringLiteral("protdif.json"));
    test::writeFile(descPath, QJsonDocument(QJsonObject{{"protdif", desc}}).toJson());
  }
  struct Shortage {
    int d, nn;
    const char* name;
    double kol, z, r;
    int kl, sh;
  };
  static constexpr Shortage kShortages[] = {
      {5, 7001, "Бумага", 2, 3, 5, 1001, 1},
      {5, 7001, "Бумага", 1, 3, 5, 1002, 1},
      {5, 0, "Без кода", 4, 1, 2, 1001, 1},
      {5, 500, "Мелкий код", 1, 1, 2, 1001, 1},
      {6, 7001, "Бумага", 9, 3, 5, 1001, 1},  // the end day
      {5, 7002, "Клей", 2, 0, 4, 1001, 2},    // no purchase price anywhere
  };
  QTemporaryDir dir;
  QString descPath;
  static void add(const Shortage& s) {
    TProtDifCenPlus2 x;
    x.D = fromQDate(QDate(2024, 3, s.d));
    x.NN = s.nn;
    x.Name = QString::fromUtf8(s.name);
    x.Kol = s.kol, x.ZCen = s.z, x.RCen = s.r, x.CodeKl = s.kl, x.CodeSh = s.sh;
    DataModJournals().InsertProtDif(x);
  }
  // The text read back against the reference: per row the date in 10, a
  // blank, the code in 7, a blank, the name in 100, the quantity and both
  // prices in 12; the totals after " Итого : " in 119; the lost profit.
  void expectTextOfOracle(const TRepDif& r, const QJsonObject& cond) const {
    const QJsonObject want = QJsonDocument::fromJson(
                                 test::runFixture({test::reportFixture("reference.py"), "repdif5", descPath,
                                                   QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
                                 .object();
    const QStringList t = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/") + r.PrintFN))
                              .split(QStringLiteral("\r\n"));
    QStringList rows;
    static const QRegularExpression row(QStringLiteral("^  \\d\\d\\.\\d\\d\\.\\d\\d +\\d+ "));
    for (const QString& l : t)
      if (row.match(l).hasMatch()) rows << l;
    const QJsonArray wr = want["rows"].toArray();
    ASSERT_EQ(rows.size(), wr.size()) << t.join('\n').toStdString();
    for (qsizetype i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].toStdString());
      const QJsonArray w = wr[i].toArray();
      EXPECT_EQ(rows[i].left(10), w[0].toString().rightJustified(10));
      EXPECT_EQ(test::cellFigures(rows[i], 11, {7}), std::vector<double>{w[1].toDouble()});
      EXPECT_EQ(rows[i].mid(19, 100), w[2].toString().leftJustified(100));
      EXPECT_EQ(test::cellFigures(rows[i], 119, {12, 12, 12}),
                (std::vector<double>{w[3].toDouble(), w[4].toDouble(), w[5].toDouble()}));
    }
    const QString total = t.filter(QStringLiteral(" Итого : ")).value(0);
    EXPECT_EQ(total.left(119), QStringLiteral(" Итого : ").rightJustified(119));
    std::vector<double> wt;
    for (const QJsonValue& v : want["total"].toArray()) wt.push_back(v.toDouble());
    EXPECT_EQ(test::cellFigures(total, 119, {12, 12, 12}), wt);
    const QString lost = t.filter(QStringLiteral(" Упущенная прибыль : ")).value(0);
    const QJsonArray wl = want["lost"].toArray();
    EXPECT_EQ(lost.mid(33, 3), QStringLiteral(" / ")) << lost.toStdString();
    EXPECT_EQ(test::cellFigures(lost, 21, {12}), std::vector<double>{wl[0].toDouble()});
    EXPECT_EQ(test::cellFigures(lost, 36, {12}), std::vector<double>{wl[1].toDouble()});
    EXPECT_EQ(lost.size(), 48);
  }
  static QJsonObject period(QJsonObject c = {}) {
    c["begin"] = QJsonArray{5, 3, 24};
    c["end"] = QJsonArray{6, 3, 24};
    return c;
  }
  static QStringList rows(const TRepDif& r) {
    QStringList out;
    for (const auto& x : r.Rows3)
      out << QStringLiteral("%1 %2 %3/%4").arg(x.Rec.NN()).arg(x.Rec.Kol()).arg(x.Rec.CodeKl()).arg(x.Rec.CodeSh());
    return out;
  }
};

TEST_F(RepDif5, ReadsThePeriodWithoutItsEnd) {
  TRepDif r(5);
  r.Work();
  EXPECT_EQ(rows(r).join(", "), QStringLiteral("7001 2 1001/1, 7001 1 1002/1, 7002 2 1001/2"));
  // Three rows of three shortages: no shortage looked at another's row.
  EXPECT_EQ(r.RowsLookedAt(), 0);
  EXPECT_EQ(r.PrintFN, QStringLiteral("repdif5-FormRepDif5.txt"));
  test::expectGolden(r.PrintFN, QStringLiteral("repdif5-period.txt"));
  const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/") + r.PrintFN));
  // (5 - 3) x 3; the glue has no purchase price.
  EXPECT_TRUE(text.contains(QStringLiteral(" Упущенная прибыль :         6.00 /        14.00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("  05.03.24    7001 Бумага")));
  expectTextOfOracle(r, period());
  EXPECT_EQ(r.StGrid.cols, 9);
  EXPECT_EQ(r.StGrid.cell(3, 4), QStringLiteral("   Итого"));
}

TEST_F(RepDif5, TotalsByGoodsAndRowsWithoutCodes) {
  TRepDif t(5);
  t.CBoxItogT = true;
  t.Work();
  EXPECT_EQ(rows(t).join(", "), QStringLiteral("7001 3 1001/1, 7002 2 1001/2"));
  // The paper of buyer 1002 joins the paper's row, looking at it alone.
  EXPECT_EQ(t.RowsLookedAt(), 1);
  EXPECT_TRUE(t.StGrid.cell(7, 1).isEmpty());
  expectTextOfOracle(t, period({{"itog", true}}));
  TRepDif n(5);
  n.CBoxNotCode = true;
  n.Work();
  ASSERT_EQ(n.Rows3.size(), 4u);
  EXPECT_GT(n.Rows3[0].Rec.NN(), 1000000);  // "Без кода" sorts first
  EXPECT_EQ(n.Rows3[0].Rec.Kol(), 4);
  expectTextOfOracle(n, period({{"not_code", true}}));
  TRepDif a(5);
  a.sh = 2;
  a.Work();
  EXPECT_EQ(rows(a).join(", "), QStringLiteral("7002 2 1001/2"));
  expectTextOfOracle(a, period({{"sh", 2}}));
}

TEST_F(RepDif5, EmptyInFileMode) {
  globals().FlagSQL = false;
  TRepDif r(5);
  r.Work();
  EXPECT_TRUE(r.Rows3.empty());
  EXPECT_EQ(r.StGrid.rows, 2);
  globals().FlagSQL = true;
}

TEST_F(RepDif5, ModalForOneClientAndDay) {
  TFormRepDif* w = nullptr;
  QStringList seen;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isModal());
    w->ButtonWork->click();
    seen = rows(*w->Rep);
    w->close();
  });
  ShowRepDif5ForDay(nullptr, 1002, fromQDate(QDate(2024, 3, 5)) + 0.75, &w);
  const TParamRec& p = ParamRec();
  EXPECT_EQ(QStringLiteral("%1.%2.%3-%4.%5.%6").arg(p.db).arg(p.mb).arg(p.gb).arg(p.de).arg(p.me).arg(p.ge),
            QStringLiteral("5.3.24-6.3.24"));
  EXPECT_EQ(seen.join(", "), QStringLiteral("7001 1 1002/1"));
}

}  // namespace
}  // namespace lmw

// The database's temporary stock passes of the Фолнари, Irvel and Медвяна
// runs on a store shaped as the program makes it (fresh.json): a reserved
// first catalogue record, then the one goods card 1001, moved into the
// embedded database by the program's transfer, so that 1001 is the first
// card of the temporary stock files. Expected figures worked by hand: 20
// received and 2 sold on the 13th, 5 sold on the 14th, 1 sold today (the
// 15th), purchase price 4; the period is today: 13 at its start, 12 at its
// end. The files are also held to the fixture's reference.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "base/Dates.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/TravelEnv.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "exchange/makers/xml/SaleGather.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "model/reports/sales/RecUnSale.h"

namespace lmw::maker {
namespace fresh_sql_test {

QString freshJson() { return test::fixturePath(QStringLiteral("exchange/makers/familyc/fresh.json")); }

QMap<QString, QByteArray> reference(const char* kind, const QJsonObject& args) {
  const QByteArray out =
      test::runFixture({test::reportFixture(QStringLiteral("reference.py")), QString::fromLatin1(kind), freshJson(),
                        QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QByteArray> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
  return m;
}

// The text with column k of every line emptied.
std::string withoutColumn(const QString& text, int k) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  for (QString& l : lines) {
    QStringList f = l.split(QLatin1Char('\t'));
    if (f.size() > k) f[k].clear();
    l = f.join(QLatin1Char('\t'));
  }
  return lines.join(QStringLiteral("\r\n")).toStdString();
}

class FreshFolderSql : public test::TravelSqlFixture {
 protected:
  QString json() const override { return freshJson(); }
  void SetUp() override {
    test::TravelSqlFixture::SetUp();
    InstallFamilyCSets();
    test::TravelEnv::setPeriod(15, 3, 24, 16, 3, 24);
  }
  MakerRun run(const MakerWindowRow* row, const char* component) const {
    MakerRun r;
    r.row = row;
    r.component = QString::fromLatin1(component);
    r.settings.values[QStringLiteral("Dir")] = env->exp;
    test::setDistributor(r.settings);
    r.settings.values[QStringLiteral("FlagNotOrg")] = QStringLiteral("1");  // with the stock file
    return r;
  }
  QJsonObject args(const char* set) const {
    QJsonObject a = sqlArgs(set);
    a[QStringLiteral("start")] = QJsonArray{15, 3, 2024};
    a[QStringLiteral("date")] = QJsonArray{16, 3, 2024};
    a[QStringLiteral("groups")] = QJsonArray{};
    a[QStringLiteral("notorg")] = true;
    return a;
  }
  QString file(const char* name) const {
    return cp::fromCp1251(test::readFile(env->exp + QLatin1Char('/') + QString::fromLatin1(name)));
  }
  // The stock file's one data row, split at its tabs.
  QStringList stockRow() const {
    const QStringList lines = file("3.csv").split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 2) << file("3.csv").toStdString();
    return lines.size() == 2 ? lines[1].split(QLatin1Char('\t')) : QStringList();
  }
};

// The stock file's row: the code, and from `at` the quantities and values
// at the start and the end. The reference gives a temporary card of the
// database a barcode of its own making: the barcode column is left out of
// the comparison with it.
TEST_F(FreshFolderSql, FolnariAndIrvelCountTheFirstCardAtTheStart) {
  struct Case {
    const MakerWindowRow* row;
    const char* component;
    const char* kind;  // the reference's report and set
    const char* set;
    int fields, at;
  };
  for (const Case& c :
       {Case{FindMakerWindowB(QStringLiteral("TFormRepSaleNeonFolnari")), "FormRepSaleNeonFolnari", "makerb", "folnari",
             10, 3},
        Case{FindMakerWindowC(QStringLiteral("TFormRepSaleNeonIrvel")), "FormRepSaleNeonIrvel", "irvel", "irvel", 12,
             5}}) {
    SCOPED_TRACE(c.set);
    MakerRun r = run(c.row, c.component);
    RunMakerReport(r);
    const QStringList row = stockRow();
    ASSERT_EQ(row.size(), c.fields);
    EXPECT_EQ(row[0], QStringLiteral("[1001]"));
    EXPECT_EQ(row.mid(c.at, 4), (QStringList{"13", "12", "52,00", "48,00"}));
    const QMap<QString, QByteArray> ref = reference(c.kind, args(c.set));
    EXPECT_EQ(withoutColumn(file("3.csv"), 1), withoutColumn(cp::fromCp1251(ref["3.csv"]), 1));
  }
}

// The stock recomputed to the run's end date (the XML sets' "CalcOst").
TEST_F(FreshFolderSql, TheRecomputedStockOfTheXmlSetsHoldsTheFirstCard) {
  MakerRun r;
  r.settings.values[QStringLiteral("CalcOst")] = QStringLiteral("1");
  r.FlagAutoRep = true;
  r.date = EncodeDateSafe(15, 3, 24);
  MakerGoodsList list;
  list.Load();
  StockRows rows;
  GatherStock(r, list, StockCodeOf::GoodsCode, false, rows);
  ASSERT_EQ(rows.size(), 1u);
  const TRecOstSS* tea = rows.value(QStringLiteral("1001"));
  ASSERT_NE(tea, nullptr);
  EXPECT_DOUBLE_EQ(tea->OstKol, 13);
}

}  // namespace fresh_sql_test
}  // namespace lmw::maker

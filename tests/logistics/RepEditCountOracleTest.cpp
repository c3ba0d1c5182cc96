// The quantity-corrections report over "fprotedc.dat" written by the
// fixture writer, against the reference's rows for a table of conditions.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "logistics/RepEditCount.h"
#include "reports/ReportsFixture.h"
#include "store/FileTable.h"

namespace lmw::test {
namespace {

// Generates a store with one script, runs the report on it, and compares the result with the rows
// another script computes from the same description. A table of filter settings drives the loop,
// and one entry goes both into the report's filter and into a JSON condition for the script. Rows
// are compared by index, so the sort order is checked along with the filtering.
TEST(RepEditCountOracle, TheRowsAreTheReferencesForEachCondition) {
  ReportEnv env;
  globals().FlagSQL = false;
  const QString desc = fixturePath(QStringLiteral("logistics/editcount.json"));
  runFixture({reportFixture("store.py"), globals().DirBase, desc});
  AssignFileNames();
  // 1000 for picker or car, -1 for section and an empty reason list leave that filter off, while 0
  // would ask for records without a picker or car.
  const struct {
    int picker, car, sek;
    std::vector<int> reasons;
    bool byEditD;
  } cases[] = {{1000, 1000, -1, {}, false}, {1, 1000, -1, {}, true}, {1000, 3, -1, {}, false},
               {1000, 1000, -1, {3}, false}, {1000, 1000, 1, {0, 1}, true}, {2, 3, -1, {}, false}};
  for (const auto& c : cases) {
    EditCountFilter f;
    f.from = 45361;  // the 10th of March is before it
    f.to = 45367;    // the end day not included
    f.picker = c.picker;
    f.car = c.car;
    f.sek = c.sek;
    f.reasons = c.reasons;
    f.byEditD = c.byEditD;
    QJsonArray reasons;
    for (int r : c.reasons) reasons.append(r);
    const QJsonObject cond{{"from", 45361}, {"to", 45367}, {"picker", c.picker}, {"car", c.car},
                           {"sek", c.sek}, {"reasons", reasons}, {"by_edit_d", c.byEditD}};
    // Output that is not JSON parses to an empty array, which the row count expected of the first
    // condition would expose.
    const QJsonArray ref = QJsonDocument::fromJson(runFixture({reportFixture("reference.py"), QStringLiteral("editcount"),
                                                               desc, QString::fromUtf8(QJsonDocument(cond).toJson(
                                                                         QJsonDocument::Compact))}))
                               .array();
    if (&c == &cases[0]) { EXPECT_EQ(ref.size(), 3); }  // the end day and the 10th left out
    const auto rows = TRepEditCount::Run(f);
    // Stops the test on a different count, since the loop below indexes both lists by the
    // reference's size.
    ASSERT_EQ(int(rows.size()), ref.size()) << QJsonDocument(cond).toJson().toStdString();
    for (int i = 0; i < ref.size(); ++i) {
      const QJsonArray r = ref[i].toArray();
      EXPECT_EQ(rows[size_t(i)].R.DocNom(), r[0].toInt()) << i;
      EXPECT_EQ(rows[size_t(i)].R.Name(), r[1].toString()) << i;
      EXPECT_DOUBLE_EQ(rows[size_t(i)].R.Kol(), r[2].toDouble()) << i;
    }
  }
}

}  // namespace
}  // namespace lmw::test

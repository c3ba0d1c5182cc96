// "Оборотно-сальдовая ведомость (деньги)" of the client reports on a data
// folder the program made itself: the money journal's operations typed
// today, by account and by client, against the operations as the folder's
// description reads them back (fixture/folder.py) and figures worked by
// hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "reports/Cents.h"
#include "reports/ProgramFolder.h"
#include "reports/settlements/cards/Klients.h"

namespace lmw::test {
namespace {

using ProgramFolderMoneySheet = ProgramFolder;

// Today the one-time buyer pays 300 of invoice 1 and 200 of invoice 2 into
// the main warehouse.
TEST_F(ProgramFolderMoneySheet, TheFirstPaymentsAreInTheSheet) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  ASSERT_NO_FATAL_FAILURE(payToday(200, 2));
  // What the sheet must show, from the stored operations read back: per
  // code [opening, in, out, closing] for the period from `from` to the 16th.
  const QJsonObject d = QJsonDocument::fromJson(readFile(description())).object();
  for (int from : {1, 15, 16}) {
    SCOPED_TRACE(from);
    std::map<int, std::vector<double>> want;
    for (const QJsonValue& v : d["payments"].toArray()) {
      const QJsonObject p = v.toObject();
      if (p["n"].toInt() <= 0 || p["m"].toInt() != 3 || p["d"].toInt() >= 16) continue;
      const bool before = p["d"].toInt() < from;
      const double s = p["sum"].toDouble();
      for (auto [code, sign] : {std::pair{p["kodp"].toInt(), 1.0}, std::pair{p["kodi"].toInt(), -1.0}}) {
        auto& r = want.try_emplace(code, std::vector<double>(4, 0.0)).first->second;
        (before ? r[0] : (sign > 0 ? r[1] : r[2])) += before ? sign * s : s;
      }
    }
    for (auto& [code, r] : want) r[3] = r[0] + r[1] - r[2];
    TParamRec& p = march();
    p.db = uint16_t(from);
    reports::TObVdAc v;
    ASSERT_TRUE(v.Work());
    std::map<int, std::vector<double>> got;
    const QStringList lines = cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + v.PrintFN))
                                  .split(QStringLiteral("\r\n"));
    for (const QString& l : lines) {
      bool isCode = false;
      const int code = l.mid(1, 4).trimmed().toInt(&isCode);
      if (!isCode || l.size() < 26 + 48) continue;
      std::vector<double> r;
      for (int i = 0; i < 4; ++i) r.push_back(cents(l.mid(26 + 12 * i, 12).trimmed().toDouble()));
      got[code] = r;
    }
    EXPECT_EQ(got, want) << lines.join('\n').toStdString();
    // By hand: 500 into the main warehouse and out of the one-time buyer,
    // both today; an earlier opening when the period starts after them.
    const std::vector<double> warehouse = from == 16 ? std::vector<double>{500, 0, 0, 500}
                                                     : std::vector<double>{0, 500, 0, 500};
    const std::vector<double> buyer = from == 16 ? std::vector<double>{-500, 0, 0, -500}
                                                 : std::vector<double>{0, 0, 500, -500};
    EXPECT_EQ(want[0], warehouse);
    EXPECT_EQ(want[1001], buyer);
  }
}

}  // namespace
}  // namespace lmw::test

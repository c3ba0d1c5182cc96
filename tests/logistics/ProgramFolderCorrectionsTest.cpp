// The quantity corrections' report on a data folder the program made
// itself: today's invoice opened in the cash-mode invoice window, a line's
// quantity changed through "Изменить количество" with its reason, saved and
// posted; in file mode, then on the folder moved into a new database (the
// correction moved with it) with a second correction made there and the
// invoice's pickers chosen in the pickers' dialog. Figures worked by hand.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "logistics/ProgramFolderLogistics.h"
#include "logistics/RepEditCount.h"

namespace lmw::test {
namespace {

class ProgramFolderCorrections : public LogisticsProgramFolder {
 protected:
  static EditCountFilter period() {
    EditCountFilter f;
    f.from = EncodeDateSafe(14, 3, 24);
    f.to = EncodeDateSafe(16, 3, 24);
    f.byEditD = true;
    return f;
  }
  // Each row as date|number|picker|forwarder|name|quantity|price|sum|reason,
  // with the time of the correction when asked.
  static QStringList rowsOf(const std::vector<TRREditCount>& rows, bool when = false) {
    EditCountColumns c;
    c.nab = c.car = true;
    c.editD = when;
    QStringList out;
    const std::vector<QStringList> g = TRepEditCount::Grid(rows, c);
    for (size_t i = 1; i < g.size(); ++i) out << g[i].mid(1).join('|');
    return out;
  }
  static double storedKol(int32_t n, double code) {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.Find(3, n);
    for (int i = 0; i < nk.StGBody().Count(); ++i)
      if (nk.BodyItem(i)->tl.nn() == code) return nk.BodyItem(i)->tl.kol();
    return -1;
  }
};

TEST_F(ProgramFolderCorrections, TheReportListsWhatTheInvoiceWindowCorrected) {
  // Today's fourth invoice, 3 teas and 2 coffees to the buyer, waits for
  // picking; at picking it goes on car 5 with storekeeper 3 and one tea of
  // the three is spoilt ("брак").
  const int32_t n = saveForPicking({{1001, QStringLiteral("3")}, {1002, QStringLiteral("2")}}, 1003);
  ASSERT_EQ(n, 4);
  ASSERT_NO_FATAL_FAILURE(correctQuantity(n, 1001, QStringLiteral("2"), 3, kCar, kPicker));
  EXPECT_EQ(storedKol(n, 1001), 2);
  // By hand: 3 - 2 = 1 tea at 100, the invoice's date, the time of the
  // correction, its picker and car by their names in the staff list.
  const QStringList file = rowsOf(TRepEditCount::Run(period()), true);
  EXPECT_EQ(file.join('\n').toStdString(),
            "15.03.24|4|15.03.24 10:00:00|1#Иванов|Газель [М]|Чай|1|100.00|100.00|брак");
  // The text's line and its total of 100.
  const QStringList text = TRepEditCount::Text(TRepEditCount::Run(period()), EditCountColumns{}, now());
  ASSERT_GE(text.size(), 7) << text.join('\n').toStdString();
  EXPECT_TRUE(text[4].startsWith(QStringLiteral("15.03.24        4 Чай"))) << text[4].toStdString();
  EXPECT_TRUE(text[4].endsWith(QStringLiteral(" брак"))) << text[4].toStdString();
  EXPECT_EQ(text[6].trimmed(), QStringLiteral("Итого :") + QString(15, QLatin1Char(' ')) + QStringLiteral("100.00")) << text[6].toStdString();

  // The folder in a new database: the correction comes along.
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  EXPECT_EQ(rowsOf(TRepEditCount::Run(period()), true), file);
  EXPECT_EQ(storedKol(n, 1001), 2);
  // A fifth invoice of 2 coffees; an hour later, at picking, one of them
  // is refused ("отказ").
  const int32_t n5 = saveForPicking({{1002, QStringLiteral("2")}}, 1003);
  time.clock.set(QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
  ASSERT_NO_FATAL_FAILURE(correctQuantity(n5, 1002, QStringLiteral("1"), 2, kCar, kPicker));
  EXPECT_EQ(storedKol(n5, 1002), 1);
  // A second picker named in both lists; in the pickers' dialog the fourth invoice gets
  // picker 3 in zone 1, the fifth pickers 3 and 4 in zones 1 and 2.
  ASSERT_NO_FATAL_FAILURE(nameStaff({{4, QStringLiteral("2#Петров")}}));
  ASSERT_NO_FATAL_FAILURE(nameStaff({{4, QStringLiteral("Петров")}}, "TFormEditNabor"));
  ASSERT_NO_FATAL_FAILURE(pickersOfSale(n, {kPicker}));
  ASSERT_NO_FATAL_FAILURE(pickersOfSale(n5, {kPicker, 4}));
  const QString head4 = QStringLiteral("15.03.24|4|"), head5 = QStringLiteral("15.03.24|%1|").arg(n5);
  const QString tea = QStringLiteral("|Газель [М]|Чай|1|100.00|100.00|брак"),
                coffee = QStringLiteral("|Газель [М]|Кофе|1|200.00|200.00|отказ");
  EXPECT_EQ(rowsOf(TRepEditCount::Run(period())).join('\n').toStdString(),
            QStringList({head4 + "1#Иванов" + tea, head5 + "1#Иванов" + coffee}).join('\n').toStdString());
  // By the pickers of each invoice: a correction once per picker.
  EditCountFilter f = period();
  f.byPickers = true;
  QStringList by = rowsOf(TRepEditCount::Run(f));
  by.sort();  // the rows of one correction come in the database's order
  EXPECT_EQ(by.join('\n').toStdString(),
            QStringList({head4 + "1#Иванов" + tea, head5 + "1#Иванов" + coffee, head5 + "2#Петров" + coffee}).join('\n').toStdString());
  f.picker = 4;
  f.reasons = {2};
  EXPECT_EQ(rowsOf(TRepEditCount::Run(f)).join('\n').toStdString(), (head5 + "2#Петров" + coffee).toStdString());
  f.reasons = {3};
  EXPECT_TRUE(TRepEditCount::Run(f).empty());
}

}  // namespace
}  // namespace lmw::test

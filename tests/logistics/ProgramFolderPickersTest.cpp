// The pickers' side on a data folder the program made itself and moved into
// a new database (these families read the database alone): the picker
// statistics of the month and of today, the day statistics by direction,
// the picking board with its pick list. The pickers are chosen in their
// dialogs of the processing journal and of the transfers journal, the
// folder's documents numbered as a new store numbers them: its first
// transfers carry the numbers of its first sales. Figures worked by hand.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "logistics/DayStat.h"
#include "logistics/PickBoard.h"
#include "logistics/PickList.h"
#include "logistics/ProgramFolderLogistics.h"
#include "logistics/RepEditCount.h"
#include "logistics/RepNab.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "reports/ReportsFixture.h"

namespace lmw::test {
namespace {

constexpr int kSecond = 4;  // "2#Петров", the second picker

class ProgramFolderPickers : public LogisticsProgramFolder {
 protected:
  // The folder in the database with a second picker named in both lists.
  void inDatabase() {
    ASSERT_NO_FATAL_FAILURE(toDatabase());
    ASSERT_NO_FATAL_FAILURE(nameStaff({{kSecond, QStringLiteral("2#Петров")}}));
    ASSERT_NO_FATAL_FAILURE(nameStaff({{kSecond, QStringLiteral("Петров")}}, "TFormEditNabor"));
  }
  static TDateTime march() { return EncodeDateSafe(1, 3, 24); }
};

// Yesterday's invoice 1 (5 teas of 1.5 kg) picked by the second picker,
// today's invoice 2 (3 teas, 2 coffees of 0.8 kg) by picker 3 in zone 1
// and the second in zone 2, today's transfer 1 (4 teas) by picker 3 in
// the transfers journal.
TEST_F(ProgramFolderPickers, TheStatisticsCountTheSalesInvoicesEachPickerPicked) {
  ASSERT_NO_FATAL_FAILURE(inDatabase());
  ASSERT_NO_FATAL_FAILURE(pickersOfSale(1, {kSecond}));
  ASSERT_NO_FATAL_FAILURE(pickersOfSale(2, {kPicker, kSecond}));
  ASSERT_NO_FATAL_FAILURE(pickerOfTransfer(1, kPicker));
  // By hand, of March: picker 3 has invoice 2 alone, 2 lines, 3 + 2 = 5
  // pieces, 4.5 + 1.6 = 6.1 kg; the transfer is no sales invoice and
  // brings none of invoice 1's lines. The second picker has invoices 1
  // and 2: 3 lines, 10 pieces, 7.5 + 6.1 = 13.6 kg.
  EXPECT_EQ(TRepNab::Column(QStringLiteral("1#Иванов"), kPicker, QString(), march()).join('|').toStdString(),
            "1#Иванов|2|5|6");
  EXPECT_EQ(TRepNab::Column(QStringLiteral("2#Петров"), kSecond, QString(), march()).join('|').toStdString(),
            "2#Петров|3|10|14");
  // The goods group of both cards (1) kept for picker 3 counts the same;
  // another group nothing.
  TRepNab::SetGroups(kPicker, QStringLiteral("1"));
  EXPECT_EQ(TRepNab::Column(QStringLiteral("1#Иванов"), kPicker, TRepNab::Groups(kPicker), march()).mid(1).join('|'),
            QStringLiteral("2|5|6"));
  EXPECT_EQ(TRepNab::Column(QStringLiteral("1#Иванов"), kPicker, QStringLiteral("2"), march()).mid(1).join('|'),
            QStringLiteral("0|0|0"));
  TRepNab::SetGroups(kPicker, QString());
  // The second statistics at 2 per kg for department "1", 3 for "2": the
  // month and today (15.03). Picker 3: 6.1 kg both, pay 12.2. The second:
  // 13.6 kg in the month, 6.1 today; pay 40.8 and 18.3.
  const QStringList rates{QStringLiteral("1=2"), QStringLiteral("2=3")};
  EXPECT_EQ(TRepNab2::Row(QStringLiteral("1#Иванов"), kPicker, rates, march(), now()).join('|').toStdString(),
            "1#Иванов|6|6|12|12");
  EXPECT_EQ(TRepNab2::Row(QStringLiteral("2#Петров"), kSecond, rates, march(), now()).join('|').toStdString(),
            "2#Петров|14|6|41|18");
}

// Invoices 1 and 2 on car 5 by the journal's cells, invoice 2 picked with
// two boxes; invoice 3 on no car. The week of 15.03.24 (a Friday).
TEST_F(ProgramFolderPickers, TheDayStatisticsCountEachDeliveryDaysInvoicesOnTheCar) {
  ASSERT_NO_FATAL_FAILURE(inDatabase());
  ASSERT_NO_FATAL_FAILURE(carAndPicker({1, 2}));
  {
    TNStep j = journal();
    j.InGrid(rowOf(j, 2), j.ColBox, QStringLiteral("2"));
  }
  TDayStat s;
  s.SetWeek(now());
  EXPECT_EQ(toQDate(s.datb), QDate(2024, 3, 11));
  ASSERT_TRUE(s.RunDayStat());
  QStringList got;
  for (size_t r = 0; r < s.Rows.size(); ++r) {
    QStringList cells;
    for (int c = 1; c <= 13; ++c) cells << s.CellText(c, r);
    got << cells.join('|');
  }
  // By hand: 14.03 invoice 1, 1 line, 7.5 kg, not picked; 15.03 invoice 2,
  // 2 lines, 6.1 kg, picked, its 2 boxes; the total 2 invoices, 3 lines,
  // 13.6 kg (13 whole, of it 6 picked and 7 not), 2 boxes. Invoice 3 has
  // no car: no direction.
  const QString d14 = DateToShortStr(EncodeDateSafe(14, 3, 24)), d15 = DateToShortStr(EncodeDateSafe(15, 3, 24));
  EXPECT_EQ(got.join('\n').toStdString(),
            QStringList({d14 + "|чт|Газель [М]|0|1|1|0|1|1|0|7|7|0", d15 + "|пт|Газель [М]|1|0|1|2|0|2|6|0|6|2",
                         "||Итого|1|1|2|2|1|3|6|7|13|2"})
                .join('\n')
                .toStdString());
}

// The board on today's deliveries: goods group 1 named as picking zone 1;
// a second transfer of today (number 2, 1 tea) picked by the second picker
// in the transfers journal. Invoice 1 went yesterday; invoices 2 and 3 of
// today are the buyer's.
TEST_F(ProgramFolderPickers, TheBoardGivesTodaysInvoicesToTheZonesPicker) {
  ASSERT_NO_FATAL_FAILURE(nameStaff({{1, QStringLiteral("Бакалея #1")}}, "TFormEdGrT"));
  ASSERT_NO_FATAL_FAILURE(inDatabase());
  ASSERT_NO_FATAL_FAILURE(transfer(1001, QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(pickerOfTransfer(2, kSecond));
  TPickBoard b;
  b.Load();
  const PickPicker first{kPicker, QStringLiteral("1#Иванов")}, second{kSecond, QStringLiteral("2#Петров")};
  const TDateTime today = EncodeDateSafe(15, 3, 24), tomorrow = today + 1;
  // Invoice 2 first by number, both its lines in zone 1; the transfer of
  // the same number holds no stage of it.
  EXPECT_EQ(b.GetNewDoc(first, today, tomorrow, false), 2);
  EXPECT_TRUE(b.ListDoc(kSecond, today, tomorrow).empty());
  EXPECT_EQ(b.GetNewDoc(second, today, tomorrow, false), 0);  // no goods of zone 2
  // Its pick list: both lines of zone 1, the invoice's one picker.
  TPickList l;
  const QString path = l.ShowDoc(2, 1, kPicker);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList text = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  EXPECT_TRUE(text.contains(QStringLiteral("Ответственные за набор 1#Иванов"))) << text.join('\n').toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Секция 1   "))) << text.join('\n').toStdString();
  ASSERT_EQ(l.ListWB.size(), 2u);
  // Its "Штрих-код" form as the scanner at the dispatch desk reads it: "2",
  // picker 003, invoice 00000002 and the check digit, by hand (2 + 0 + 0 +
  // 0 + 0 + 0) + 3 x (0 + 3 + 0 + 0 + 0 + 2) = 17, so 3.
  QString err;
  const auto form = l.Prepare(false, &err);
  ASSERT_NE(form, nullptr) << err.toStdString();
  QTemporaryDir pdf;
  const QString file = pdf.filePath(QStringLiteral("pick.pdf")), png = pdf.filePath(QStringLiteral("pick"));
  ASSERT_TRUE(form->exportTo(report::ExportFormat::Pdf, file));
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), file, png});
  EXPECT_EQ(QString::fromUtf8(runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                                  png + QStringLiteral(".png")}))
                .trimmed(),
            QStringLiteral("2003000000023"));
  // Done with two boxes; the next take is invoice 3.
  TPickBoard::SaveBoxCount(2, kPicker, QStringLiteral("2"));
  const std::vector<TRecDocNkl> held = b.ListDoc(kPicker, today, tomorrow);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].DocNom, 2);
  EXPECT_EQ(held[0].BoxCount, 2);
  EXPECT_GT(held[0].EndTime, 0);
  EXPECT_EQ(b.GetNewDoc(first, today, tomorrow, false), 3);
  // The coefficients of the stages finished today by the database's clock:
  // picker 3 alone in zone 1, one stage, 2 lines, 5 pieces, each
  // coefficient 1.
  const TDateTime serverDay = fromQDate(QDate::currentDate());
  const std::vector<TRecNabRep> rep = b.Report(serverDay, serverDay + 1);
  ASSERT_EQ(rep.size(), 1u);
  EXPECT_EQ(rep[0].NabCode, kPicker);
  EXPECT_EQ(rep[0].Sek, 1);
  EXPECT_EQ(rep[0].DCount, 1);
  EXPECT_EQ(rep[0].RCount, 2);
  EXPECT_EQ(rep[0].KolCount, 5);
  EXPECT_EQ(rep[0].KTU_K, 1);
}

// Today's fourth invoice (3 teas, 2 coffees) corrected at picking by
// picker 3 (one tea spoilt); transfers 2 to 4 of today, the fourth picked
// by the second picker. By the pickers of each invoice the correction is
// picker 3's alone.
TEST_F(ProgramFolderPickers, TheCorrectionsByPickersAreTheInvoicesOwn) {
  ASSERT_NO_FATAL_FAILURE(inDatabase());
  const int32_t n = saveForPicking({{1001, QStringLiteral("3")}, {1002, QStringLiteral("2")}}, 1003);
  ASSERT_EQ(n, 4);
  ASSERT_NO_FATAL_FAILURE(correctQuantity(n, 1001, QStringLiteral("2"), 3, kCar, kPicker));
  ASSERT_NO_FATAL_FAILURE(pickersOfSale(n, {kPicker}));
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(transfer(1001, QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(pickerOfTransfer(4, kSecond));
  EditCountFilter f;
  f.from = EncodeDateSafe(14, 3, 24);
  f.to = EncodeDateSafe(16, 3, 24);
  f.byPickers = true;
  QStringList got;
  for (const TRREditCount& r : TRepEditCount::Run(f))
    got << QStringLiteral("%1|%2|%3|%4").arg(r.R.DocNom()).arg(TRepEditCount::NameOf(r.R.Code1())).arg(r.R.Kol()).arg(r.R.TCode());
  EXPECT_EQ(got.join('\n').toStdString(), "4|1#Иванов|1|3");
}

}  // namespace
}  // namespace lmw::test

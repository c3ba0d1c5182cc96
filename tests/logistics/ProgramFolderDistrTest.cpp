// The buyers of a branch with their forwarder and delivery days on a data
// folder the program made itself and moved into a new database (the report
// reads the database alone): the two client groups tagged as branches as
// the group card stores its tag, the buyer's card given its forwarder and
// days, and a sale of the real today, since the report counts the buyers
// of the last 100 days by the database's own date. Figures worked by hand.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "clients/ClientStorage.h"
#include "clients/KlientEdit.h"
#include "logistics/ProgramFolderLogistics.h"
#include "logistics/RepDistr.h"
#include "logistics/ui/stats/FormRepDistr.h"
#include "model/clients/KlientLookup.h"

namespace lmw::test {
namespace {

class ProgramFolderDistr : public LogisticsProgramFolder {};

TEST_F(ProgramFolderDistr, ABranchListsItsBuyersOfTheLast100Days) {
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  // The one-time buyer's group is "Юг", the buyer's "Север".
  Pk one, buyer;
  AttrKS(1001, one);
  AttrKS(1003, buyer);
  ASSERT_NE(one.GrKod(), buyer.GrKod());
  clientStorage().saveKlTag(1, one.GrKod(), QStringLiteral("Юг"));
  clientStorage().saveKlTag(1, group, QStringLiteral("Север"));
  ASSERT_EQ(buyer.GrKod(), group);
  // The buyer delivered by car 5 on Monday and Wednesday.
  buyer.setCarCode(kCar);
  for (int d = 0; d < 7; ++d) buyer.setFlagDayR(d, d == 0 || d == 2);
  ASSERT_TRUE(SaveKlRecord(2, buyer));
  // A coffee sold to the buyer today; the one-time buyer's and the buyer's
  // sales of March 2024 are long past.
  const QDate today = QDate::currentDate();
  time.clock.set(QDateTime(today, QTime(10, 0)));
  globals().WorkDay = today.day(), globals().WorkMonth = today.month(), globals().WorkYear = today.year();
  ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1")}}, 1003));

  TFormRepDistr w;
  ASSERT_EQ(w.ComBoxBO->count(), 2);
  EXPECT_EQ(w.ComBoxBO->itemText(0), QStringLiteral("Север"));
  EXPECT_EQ(w.ComBoxBO->itemText(1), QStringLiteral("Юг"));
  // By hand: the buyer alone in "Север", with its forwarder and two days;
  // nobody in "Юг".
  w.ComBoxBO->setCurrentIndex(0);
  w.BRef->click();
  ASSERT_EQ(w.StGRep->rowCount(), 1);
  QStringList cells;
  for (int c = 0; c < 10; ++c) cells << w.StGRep->item(0, c)->text();
  EXPECT_EQ(cells.join('|').toStdString(), "1003|ООО Ромашка|Газель [М]| *|| *||||");
  EXPECT_EQ(w.LabInfo->text(), QStringLiteral("Загружено 1 записей."));
  w.ComBoxBO->setCurrentIndex(1);
  w.BRef->click();
  EXPECT_EQ(w.StGRep->rowCount(), 0);
}

}  // namespace
}  // namespace lmw::test

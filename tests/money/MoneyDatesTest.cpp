// The money journal's date panel shows its dates in Russian whatever the
// system's locale (ctest runs this suite again under LANG=C and en_US.UTF-8).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>

#include "common/ui/CommonUi.h"
#include "docs/money/ui/MoneyWindows.h"
#include "MoneyFixture.h"

using namespace lmw;
using namespace lmw::money;

namespace {
class MoneyDates : public test::MoneyFile {};
}  // namespace

TEST_F(MoneyDates, TheJournalsDatePanelShowsRussianDates) {
  installCommonUi();  // as the program does at start
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.DTPBegin->setDate(QDate(2026, 12, 1));
  w.DTPEnd->setDate(QDate(2026, 12, 31));
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.DTPBegin->text(), "01.12.26");  // the program's date style
  EXPECT_EQ(w.DTPEnd->text(), "31.12.26");
  w.close();
}

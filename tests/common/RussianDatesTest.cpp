// Dates, month and day names show in Russian whatever the system's locale
// (ctest runs this suite again under LANG=C and en_US.UTF-8), while numbers
// keep the system's form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/money/MoneyWords.h"
#include "common/ui/CommonUi.h"
#include "common/ui/windows/FormFind.h"

using namespace lmw;

namespace {

// The month caption of a calendar's navigation bar and its first column's
// day name, as the calendar draws them.
struct CalendarTexts {
  QString month, firstDay;
};
CalendarTexts shown(QCalendarWidget* c) {
  CalendarTexts t;
  if (auto* b = c->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) t.month = b->text();
  if (auto* v = c->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
    t.firstDay = v->model()->data(v->model()->index(0, 1)).toString();
  return t;
}

}  // namespace

TEST(RussianDates, DateEditsAndCalendarsShowRussianAndNumbersKeepTheSystemsForm) {
  installCommonUi();
  QWidget w;
  auto* plain = new QDateEdit(QDate(2026, 12, 1), &w);  // no format of its own, as the money journal's panel
  auto* own = new QDateEdit(QDate(2026, 12, 1), &w);
  own->setDisplayFormat(QStringLiteral("d MMMM yy"));
  auto* time = new QTimeEdit(QTime(15, 4), &w);
  auto* cal = new QCalendarWidget(&w);
  cal->setSelectedDate(QDate(2026, 12, 1));
  w.show();
  QApplication::processEvents();
  // The program's date style, as a picker of "dd.MM.yyyy" shows it (under a
  // Russian system locale Qt's own pattern is that one, so the two cannot be
  // told apart and must show alike under every locale).
  EXPECT_EQ(plain->text(), "01.12.26");
  EXPECT_EQ(own->text(), "1 декабря 26");  // its own pattern, Russian names
  EXPECT_EQ(time->text(), "15:04");
  const CalendarTexts t = shown(cal);
  EXPECT_EQ(t.month, "декабрь");
  EXPECT_EQ(t.firstDay.toLower(), "пн") << t.firstDay.toStdString();
  EXPECT_EQ(cal->firstDayOfWeek(), Qt::Monday);

  // Texts with names, made without a widget.
  EXPECT_EQ(FormatDateTimeSettings(QStringLiteral("d MMMM yyyy, dddd"), fromQDate(QDate(2026, 12, 1)), FmtSetPoint()),
            "1 декабря 2026, вторник");
  EXPECT_EQ(DMYToWordsLocale(1, 12, 26, QString()), "1 декабря 2026");

  // The numbers' locale is still the system's.
  EXPECT_EQ(QLocale().name(), QLocale::system().name());
  EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QLocale::system().toString(1234.5, 'f', 1));
}

TEST(RussianDates, TheFindWindowsDatePanelAndItsCalendar) {
  installCommonUi();
  TFormFind f;
  f.DTPBegin->setDate(QDate(2026, 3, 2));
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.DTPBegin->text(), "02.03.26");  // the program's date style
  // The calendar that drops down is polished as it is first shown.
  QCalendarWidget* cal = f.DTPBegin->calendarWidget();
  ASSERT_NE(cal, nullptr);
  cal->ensurePolished();
  EXPECT_EQ(cal->locale().language(), QLocale::Russian);
  EXPECT_EQ(shown(cal).month, "март");
  f.close();
}

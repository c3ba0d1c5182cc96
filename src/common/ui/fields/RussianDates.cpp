#include "common/ui/fields/RussianDates.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QPointer>
#include <QTimeEdit>

#include "base/dates/FormatSettings.h"

namespace lmw {

namespace {

// The display formats Qt gives a new widget of each kind from the system's
// locale: a widget still showing one of them was given none of its own.
struct DefaultFormats {
  QString date, time, dateTime;
};
const DefaultFormats& qtDefaults() {
  static const DefaultFormats d{QDateEdit().displayFormat(), QTimeEdit().displayFormat(),
                                QDateTimeEdit().displayFormat()};
  return d;
}

class RussianDatesFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Polish && o->isWidgetType()) applyRussianDates(static_cast<QWidget*>(o));
    return false;
  }
};

}  // namespace

QString ProgramDateFormat() {
  const TFormatSettings fs = DefaultFormatSettings();
  return QString(fs.ShortDateFormat).replace(QLatin1Char('/'), fs.DateSeparator);
}

void ShowProgramDates(QDateEdit* edit) {
  // A day picker (not a month's or a time's) shows the dates as the
  // documents and lists do.
  if (!edit || edit->displayFormat() != QLatin1String("dd.MM.yyyy")) return;
  const QString f = ProgramDateFormat();
  if (f.contains(QLatin1String("dd")) && f.contains(QLatin1String("MM")) && f.contains(QLatin1String("yy")))
    edit->setDisplayFormat(f);
}

void applyRussianDates(QWidget* w) {
  const QLocale& ru = DateLocale();
  if (auto* edit = qobject_cast<QDateTimeEdit*>(w)) {
    if (edit->locale() != ru) edit->setLocale(ru);
    const DefaultFormats& qt = qtDefaults();
    const QString shown = edit->displayFormat();
    if (auto* day = qobject_cast<QDateEdit*>(edit)) {
      if (shown == qt.date) edit->setDisplayFormat(ru.dateFormat(QLocale::ShortFormat));
      // And a day picker in the program's date style, whichever of the
      // application's filters sees the widget first.
      ShowProgramDates(day);
    } else if (qobject_cast<QTimeEdit*>(edit)) {
      if (shown == qt.time) edit->setDisplayFormat(ru.timeFormat(QLocale::ShortFormat));
    } else if (shown == qt.dateTime) {
      edit->setDisplayFormat(ru.dateTimeFormat(QLocale::ShortFormat));
    }
  } else if (auto* cal = qobject_cast<QCalendarWidget*>(w)) {
    if (cal->locale() != ru) {
      cal->setLocale(ru);
      cal->setFirstDayOfWeek(ru.firstDayOfWeek());
    }
  }
}

void installRussianDates() {
  static QPointer<QObject> installed;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || installed) return;
  installed = new RussianDatesFilter(app);
  app->installEventFilter(installed);
}

}  // namespace lmw

/*
 * Keeps the report definitions in an ini file and runs them: RunRegRepsOfKind walks every section,
 * and RunRegRep takes one definition through its period, its file names, the installed builder and
 * the mail. The builders sit in a map keyed by CodeRep that SetRegRepBuilder fills, so a kind has
 * to be installed before a definition of it runs. The files found at the agreed paths after the
 * build are the ones mailed. Failures come back as exceptions or as false, and the loop over the
 * definitions turns both into one false result.
 */
#include "exchange/orders/regular/RegularReports.h"

#include <QFile>
#include <exception>
#include <map>

#include "base/Globals.h"
#include "common/logs/MenuLog.h"
#include "common/office/SendMail.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/RepConditions.h"
#include "shell/Config.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

namespace {

const QString kTab = QStringLiteral("\t");

ini::IniFile regIni() { return ini::IniFile(RegRepIniPath()); }

// A static inside the function exists from the first call on, so a builder can be installed at any
// point, even during another file's static initialisation.
std::map<int, RegRepBuilder>& builders() {
  static std::map<int, RegRepBuilder> b;
  return b;
}

QString stamp(const QDateTime& now) {
  return now.date().toString(globals().ShortDateFormat) + QLatin1Char(' ') + now.time().toString(QStringLiteral("H:mm:ss"));
}

QString shortDate(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yy")); }

}  // namespace

QString RegRepIniPath() { return globals().DirCommon + QStringLiteral("/RegRep.ini"); }

QStringList RegRepNames() { return regIni().readSections(); }

RegRepDef LoadRegRep(const QString& name) {
  const ini::IniFile f = regIni();
  RegRepDef d;
  d.Name = f.readString(name, QStringLiteral("Name"), name);
  d.TypeRep = f.readInteger(name, QStringLiteral("TypeRep"), 0);
  d.IntRep = f.readInteger(name, QStringLiteral("IntRep"), 0);
  d.CodeRep = f.readInteger(name, QStringLiteral("CodeRep"), 0);
  d.EMail = f.readString(name, QStringLiteral("EMail"), QString());
  d.Group = f.readString(name, QStringLiteral("Group"), QString());
  d.ShSet = f.readString(name, QStringLiteral("ShSet"), QString());
  return d;
}

void SaveRegRep(const RegRepDef& d) {
  // The definitions are shared by every workstation of the folder.
  FlatStoreLockerIfFree lock(FlatLockWrite);
  ini::IniFile f = regIni();
  // The name is the section, so saving under a changed name writes another section and leaves the
  // old one standing until DeleteRegRep takes it.
  const QString s = d.Name;
  f.writeStrings({{s, QStringLiteral("Name"), d.Name},
                  {s, QStringLiteral("TypeRep"), QString::number(d.TypeRep)},
                  {s, QStringLiteral("IntRep"), QString::number(d.IntRep)},
                  {s, QStringLiteral("CodeRep"), QString::number(d.CodeRep)},
                  {s, QStringLiteral("EMail"), d.EMail.trimmed()},
                  {s, QStringLiteral("Group"), d.Group.trimmed()},
                  {s, QStringLiteral("ShSet"), d.ShSet.trimmed()}});
}

void DeleteRegRep(const QString& name) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  regIni().eraseSection(name);
}

// The end is the first day after the period, so neighbouring periods meet without sharing a day.
// Codes 0, 2 and 4 give the current week, month or ten days, and 1, 3 and 5 the one before. With
// today a Wednesday the 15th, Monday is 15 + 1 - 3, the 13th: code 0 runs from the 13th to the
// 20th, code 1 from the 6th to the 13th.
RegRepPeriod PeriodOf(int IntRep, const QDate& today) {
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  const QDate first(today.year(), today.month(), 1);
  const int day = today.day();
  switch (IntRep) {
    case 0: return {monday, monday.addDays(7)};
    case 1: return {monday.addDays(-7), monday};
    case 2: return {first, first.addMonths(1)};
    case 3: return {first.addMonths(-1), first};
    case 4:
      // The last part of a month takes what is left after the 20th, 8 to 11 days, so its end comes
      // from addMonths.
      if (day <= 10) return {first, first.addDays(10)};
      if (day <= 20) return {first.addDays(10), first.addDays(20)};
      return {first.addDays(20), first.addMonths(1)};
    case 5:
      // Early in a month the previous ten days are the tail of the month before: on 5 March, 21
      // February to 1 March.
      if (day <= 10) return {first.addMonths(-1).addDays(20), first};
      if (day <= 20) return {first, first.addDays(10)};
      return {first.addDays(10), first.addDays(20)};
  }
  return {today, today};
}

bool GroupChosen(const QString& group, int g) {
  // Both sides are wrapped in semicolons so that only whole numbers match: "3;5;12;" becomes
  // ";3;5;12;;", which holds ";5;" but neither ";35;" nor ";2;".
  return (QLatin1Char(';') + group.trimmed() + QLatin1Char(';')).contains(QLatin1Char(';') + QString::number(g) + QLatin1Char(';'));
}

int AccountOf(const QString& shSet) {
  bool ok = false;
  const int v = shSet.trimmed().toInt(&ok);
  return ok ? v : -1;
}

void SetRegRepConditions(const RegRepDef& d, const RegRepPeriod& p) {
  TParamRec& r = reports::ParamRec();
  r.db = uint16_t(p.begin.day()), r.mb = uint16_t(p.begin.month()), r.gb = uint16_t(p.begin.year() % 100);
  r.de = uint16_t(p.end.day()), r.me = uint16_t(p.end.month()), r.ge = uint16_t(p.end.year() % 100);
  r.k = -1;
  r.k_set.clear();
  reports::SetRepAccount(r, AccountOf(d.ShSet), {});
}

// base names the report in the log and the mail; the files put the kind's prefix before it. The
// stock report carries the day of the run, the other two their period with its exclusive end: a
// week from 13 May reads 13.05.24-20.05.24.
RegRepFiles FilesOf(const RegRepDef& d, const RegRepPeriod& p, const QDate& today) {
  RegRepFiles f;
  QString prefix;
  switch (d.CodeRep) {
    case 0:
      prefix = QStringLiteral("Продажи_");
      f.base = d.Name + QLatin1Char('_') + shortDate(p.begin) + QLatin1Char('-') + shortDate(p.end);
      break;
    case 1:
      prefix = QStringLiteral("Остатки_");
      f.base = d.Name + QLatin1Char('_') + today.toString(QStringLiteral("dd.MM.yyyy"));
      break;
    case 2:
      prefix = QStringLiteral("Движение_");
      f.base = d.Name + QLatin1Char('_') + shortDate(p.begin) + QLatin1Char('-') + shortDate(p.end);
      break;
    default:
      // An empty base is how RunRegRep learns that the kind is unknown.
      return f;
  }
  const QString dir = globals().DirTemp + QLatin1Char('/');
  f.xlsx = dir + prefix + f.base + QStringLiteral(".xlsx");
  f.csv = dir + prefix + f.base + QStringLiteral(".csv");
  return f;
}

void SetRegRepBuilder(int CodeRep, RegRepBuilder b) { builders()[CodeRep] = std::move(b); }

QString FallbackRecipient() {
  return GlobalIni().readString(QStringLiteral("Mail"), QStringLiteral("RegRepAdr"), QString()).trimmed();
}

bool MailReportFile(const RegRepDef& d, const QString& file, const QString& base) {
  LogInfoLine(QStringLiteral("Start Mail ") + base);
  QString to = d.EMail.trimmed();
  if (to.isEmpty()) to = FallbackRecipient();
  if (to.isEmpty()) {
    LogInfoLine(QStringLiteral("No address ") + base);
    return false;
  }
  const QString now = stamp(sys::clock().now());
  MailContent m;
  m.subject = QStringLiteral("Автоматическая отправка отчета ") + now + QLatin1Char(' ') + base;
  m.bodyLines << QStringLiteral("Автоматическая отправка отчета") << QStringLiteral("Дата и время : ") + now << base;
  try {
    if (SendMailContent(to, m, {file}) != MailOutcome::Sent) {
      LogInfoLine(QStringLiteral("Ошибка соединения с почтовым сервером. ") + base);
      return false;
    }
  } catch (const MailError& e) {
    LogInfoLine(e.text() + QLatin1Char(' ') + base);
    return false;
  }
  LogInfoLine(QStringLiteral("Finish Mail ") + base);
  return true;
}

void SaveRegRepFiles(const RegRepFiles& f, const std::function<void(const QString&)>& csv,
                     const std::function<void(const QString&)>& xlsx, const QString& finish) {
  // The CSV file is made on a kept thread beside the workbook: both only read the
  // built grid. It is started first, and it stays first in what the run
  // logs and raises: a failed CSV file fails the run with its own error and
  // leaves no workbook, as when the workbook was made only after it.
  LogInfoLine(QStringLiteral("Run CSV"));
  // An error of xlsx is held until the CSV work has been joined: csv may still be reading the
  // grid, and its own error has to win over this one.
  std::exception_ptr xlsxError;
  {
    sys::Beside beside = sys::Beside::orHere([&] { csv(f.csv); });
    try {
      xlsx(f.xlsx);
    } catch (...) {
      xlsxError = std::current_exception();
    }
    try {
      beside.join();
    } catch (...) {
      QFile::remove(f.xlsx);
      throw;
    }
  }
  LogInfoLine(QStringLiteral("Run Excel"));
  if (xlsxError) std::rethrow_exception(xlsxError);
  LogInfoLine(finish);
}

bool RunRegRep(const RegRepDef& d, int index, int IndRep) {
  if (d.Name.trimmed().isEmpty()) return true;
  LogInfoLine(QString::number(index) + kTab + QString::number(IndRep) + kTab + d.Name + kTab);
  const QDate today = sys::clock().now().date();
  const RegRepPeriod p = PeriodOf(d.IntRep, today);
  const RegRepFiles f = FilesOf(d, p, today);
  if (f.base.isEmpty()) return true;  // no such report: no file, no mail
  // Files of an earlier run go first, since after the build mere existence decides what is mailed:
  // an old file would pass for a new one if the builder made none.
  for (const QString& file : {f.xlsx, f.csv})
    if (QFile::exists(file)) {
      QFile::remove(file);
      LogInfoLine(file);
    }
  // An empty function counts as not installed. The message is UTF-8, as RunRegRepsOfKind reads it
  // back.
  const auto it = builders().find(d.CodeRep);
  if (it == builders().end() || !it->second)
    throw std::runtime_error(QStringLiteral("Отчет этого вида недоступен: ").append(d.Name).toStdString());
  it->second(d, p, f);
  bool ok = true;
  for (const QString& file : {f.xlsx, f.csv}) {
    if (!QFile::exists(file)) continue;
    // A failed mail is only remembered, so the other file still goes out.
    if (!MailReportFile(d, file, f.base)) ok = false;
    LogInfoLine(f.base + kTab + file);
  }
  return ok;
}

bool RunRegRepsOfKind(int IndRep, const std::function<void(int, const RegRepDef&)>& select) {
  const QStringList names = RegRepNames();
  LogInfoLine(QStringLiteral("Start ") + QString::number(names.size()));
  bool ok = true;
  for (int i = 0; i < names.size(); ++i) {
    try {
      const RegRepDef d = LoadRegRep(names[i]);
      // Called for definitions of other kinds too; the kind is tested only where RunRegRep is
      // called below.
      if (select) select(i, d);
      LogInfoLine(QStringList{QString::number(i), QString::number(IndRep), d.Name, QString::number(d.TypeRep),
                              QString::number(d.IntRep), QString::number(d.CodeRep), d.EMail, d.Group, d.ShSet}
                      .join(kTab));
      if (d.TypeRep == IndRep && !RunRegRep(d, i, IndRep)) ok = false;
    } catch (const std::exception& e) {
      // One definition's failure is logged; the next still runs.
      LogInfoLine(QString::fromUtf8(e.what()));
      ok = false;
    }
  }
  LogInfoLine(QStringLiteral("Finish"));
  return ok;
}

}  // namespace lmw::orders

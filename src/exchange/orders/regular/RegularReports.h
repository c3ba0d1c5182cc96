#pragma once
// The regular reports: named definitions in "RegRep.ini" of the shared
// folder (a section each), each building one of three reports (sales,
// stock, movement of goods) for a period relative to today, saved as a
// workbook and a CSV file of the temporary folder and mailed, one file a
// mail. Every step goes to the information log. The reports themselves are
// built by the report windows, which the window layer installs.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::orders {

struct RegRepDef {
  QString Name;
  int TypeRep = 0;  // 0 every week, 1 every month, 2 every ten days
  int IntRep = 0;   // the period: 0..5
  int CodeRep = 0;  // 0 sales, 1 stock, 2 movement
  QString EMail, Group, ShSet;
};

QString RegRepIniPath();
QStringList RegRepNames();
RegRepDef LoadRegRep(const QString& name);
void SaveRegRep(const RegRepDef& d);
void DeleteRegRep(const QString& name);

// Begin and the first day after the period.
struct RegRepPeriod {
  QDate begin, end;
};
RegRepPeriod PeriodOf(int IntRep, const QDate& today);

// Group g is chosen in the "3;5;12;" text (3 and 5, never 35).
bool GroupChosen(const QString& group, int g);
// The account of the definition: -1 (all) when blank or no integer.
int AccountOf(const QString& shSet);

// The shared conditions every kind reads, as the reports remember them:
// the period, every client, the definition's account and no account
// selection.
void SetRegRepConditions(const RegRepDef& d, const RegRepPeriod& p);

struct RegRepFiles {
  QString base, xlsx, csv;
};
// The base name and both files in the temporary folder (empty for a report
// kind that is none of the three).
RegRepFiles FilesOf(const RegRepDef& d, const RegRepPeriod& p, const QDate& today);

// Builds one report into the two files: the definition, its period and the
// files. Throws on a failure. Installed by the windows, one per kind.
using RegRepBuilder = std::function<void(const RegRepDef&, const RegRepPeriod&, const RegRepFiles&)>;
void SetRegRepBuilder(int CodeRep, RegRepBuilder b);

// What every builder does once its report is built: the grid saved as the
// CSV file and as the workbook, each step logged, then `finish` logged
// ("Finish Prod", "Finish Ost", "Finish Move"). The CSV file is made on a
// thread of its own while the workbook is made: csv may only read what it
// is given, and xlsx may not change it. An error of csv is raised before
// one of xlsx, and takes the workbook away.
void SaveRegRepFiles(const RegRepFiles& f, const std::function<void(const QString&)>& csv,
                     const std::function<void(const QString&)>& xlsx, const QString& finish);

// [Mail] RegRepAdr: where a definition without recipients is mailed; empty
// by default, so such a definition mails nothing.
QString FallbackRecipient();

// The mail of one file; false when it did not go (logged).
bool MailReportFile(const RegRepDef& d, const QString& file, const QString& base);

// One definition (index, the kind of the run): the report built, both files
// mailed. False when something failed (logged).
bool RunRegRep(const RegRepDef& d, int index, int IndRep);
// Every definition of the file, those of kind IndRep run. False when one
// failed. `select` is told each definition before it runs (the window shows it).
bool RunRegRepsOfKind(int IndRep, const std::function<void(int index, const RegRepDef&)>& select = {});

}  // namespace lmw::orders

#pragma once
// Payments from outside into the money journal: the handheld and sales-force
// lists (".zz" data sets "Dolg" and "TabCh"), text files of operations in the
// journal's export form, and the unattended imports of the handheld loading.
// No widget here: the windows choose the files and the account and date.
#include <QString>
#include <QStringList>
#include <functional>

#include "base/dates/DateTime.h"
#include "store/records/RecordsMoney.h"

namespace lmw::money {

class TMoneyJournal;

// ---- line parsers: the sum, 0 when the line cannot be read ----
// Dolg lines: client 0, document 2, sum 5, organisation 6 (1..256, handed
// back as number - 1); at least seven ";".
double ExtSum(const QString& line, int32_t& kodKl, int32_t& docNom, int32_t& org);
// TabCh lines: document 1, sum 3, client 4, organisation 5.
double ExtSumPath(const QString& line, int32_t& kodKl, int32_t& docNom, int32_t& org);
// Text lines "date;sum;payee;payer;comment;": the date defaults to today.
double ExtSumTxt(const QString& line, TDateTime& date, int maxCom, QString& com, int32_t& kodI, int32_t& kodP);
// The same with payee and payer given by their unique codes.
double ExtSumTxtUID(const QString& line, TDateTime& date, int maxCom, QString& com, int32_t& kodI, int32_t& kodP);

// The account written in parentheses in a file name ("listchok(7).zz"),
// else def.
int32_t AccountFromName(const QString& fileName, int32_t def);
// The payer's group's additional information as an account 0..100, else def.
int32_t GroupAccount(int32_t kodKl, int32_t def);
// The group's additional information text (tests preset it).
std::function<QString(int32_t group)>& groupInfoHook();

enum class ImportRows { Dolg, TabCh };

struct ImportOptions {
  ImportRows rows = ImportRows::Dolg;
  int32_t account = 0;      // the payee
  TDateTime date = 0;       // the operations' date
  bool groupAccount = false;  // payee from the payer's group
  bool takeComment = false;   // Prim01 as comment
  bool dupTest = false;       // skip a comment stored already
};

struct ImportResult {
  int lines = 0;    // non-blank lines
  int stored = 0;
  double sum = 0;
};

// The folder of the menu imports: the temporary one with UseOnOff, else the
// workplace's handheld exchange folder.
QString ImportWorkDir();
// Copies a list into folder under its own name with blanks turned into "_"
// (copyName: under that name instead) and converts its rows into outName
// there; returns the converted file. Throws on file errors.
QString ConvertList(const QString& src, const QString& folder, ImportRows rows, const QString& outName,
                    bool showMsg, const QString& copyName = QString());
// Stores one operation per readable line of a converted list.
ImportResult ImportListLines(TMoneyJournal& j, const QStringList& lines, const ImportOptions& o);
// Stores one operation per readable line of a text file (uid: unique codes).
ImportResult ImportTextFile(TMoneyJournal& j, const QString& file, bool uid);

// The unattended imports: no dialog, no message; today and the given account.
void AutoInsertPPC(TMoneyJournal& j, const QString& fileName, int32_t account);
void AutoInsertPathPPC(TMoneyJournal& j, const QString& folder, int32_t account);

// The new operation of an imported line.
TAccountRec ImportRecord(TDateTime date, int32_t kodI, int32_t kodP, double sum, int32_t docNom, int32_t org,
                         const QString& coment);

}  // namespace lmw::money

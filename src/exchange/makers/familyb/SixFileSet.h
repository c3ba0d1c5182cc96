#pragma once
// The six tab-separated files of the family's sales reports: catalogue,
// clients, sales representatives, day stock, sales and the warehouse. One
// writer; a variant per window says its names, distributor code, code
// suffix, which twin's columns the stock and sales rows take and where
// the window departs from the Denvar set.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace lmw::maker {

struct MakerRun;

struct SixFileVariant {
  const char* className;
  const char* stem;  // "dv": "dvcatal.txt", "dvclient.txt", ...
  const char* manf;  // the distributor code of every row
  enum class Suffix { Local, Base } suffix;  // LocalBaseName of the settings, or the program's BaseName
  // The columns of the stock and sales rows: the file twin's (dated
  // document numbers, inv_type 1, ru 0, no weight) or the SQL twin's;
  // ByMode follows the storage side.
  enum class Twin { ByMode, File, Sql } twin;
  bool zeroesSums;       // the file twin's stock values of zero quantities become 0 (not Norvel)
  bool movesEndManfind;  // the stock and sales headers end in "manfind" (else "manfid")
  enum class Reps { Fixed, FixedAndManagers, Managers } reps;  // "ТП не определён", then "(нет)" and a list
  enum class TpCode { Fixed, Manager, ThirdManager } tpcode;     // the sales rows' representative
  bool outlets;          // the "Delgor" outlets (file side)
  bool sharedSaleRow;    // a sale and a return of one goods in one invoice share a row (one number, goods, day)
  bool buyerType;        // the client file names the buyer type; a blank name stays blank
  bool databaseOnly;     // rows only from the database (Kvarnel: with its stock reading on)
  bool dayCountSetting;  // the period's days from "DayCount" (45 when not a number)
  bool mails;            // mailed after the run ("SendMail", "FlagZip")
  int lastRepGroup;      // client groups 101 .. this one as representatives
  bool stockWeightOfLastLine;  // a day row's weight of its last line (else of the line that made it)
  bool needsStockReading;      // the database side gathers only with the stock reading switch on
  bool kindOfFirstLine;        // both parts of a shared row carry the kind of its first line
  bool ruZero;                 // "ru" is 0 whatever the twin
};

const SixFileVariant* FindSixFileVariant(const QString& className);

// The six file names in the order catalogue, clients, representatives,
// stock, sales, warehouse.
QStringList SixFileNames(const SixFileVariant& v);
// The order a mail attaches them in: catalogue, clients, stock, sales,
// representatives, warehouse.
QStringList SixFileMailOrder(const SixFileVariant& v);

void WriteSixFileSet(MakerRun& run, const SixFileVariant& v);

class DelimitedFile;
// The representatives' file after its fixed lines: "(нет)" as code 0, then
// the client groups 101 .. lastGroup by their names (byGroup; "Все" and
// blank names left out) or the managers in use; "2" and manf on each.
void WriteRepresentativeRows(DelimitedFile& f, bool byGroup, int lastGroup,
                             const std::function<QString(int64_t)>& coded, const QString& manf);

// A text of a file without quoting: a TAB, CR or LF inside it would shift
// the fields or split the line, and becomes a blank.
QString TabField(const QString& s);
// The trimmed name of a buyer type 1..200; empty for any other code.
QString TTNameTrim(int code);

}  // namespace lmw::maker

#pragma once
// A delimited text file of a manufacturer's set: Windows-1251 without a
// byte-order mark, lines ended by CR LF, fields split by one separator,
// quoted where the file's layout asks. A field never holds the separator or
// a line break (they become blanks), and one that begins with a quote is
// quoted, quotes doubled, so that a csv reader reads it back whole. The name is the stem and the
// run's stamp ("_yyyymmddhhnnss.csv"), or a fixed name. Errors raise
// std::runtime_error naming the file.
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/dates/DateTime.h"

namespace lmw::maker {

struct DelimitedLayout {
  const char* stem = "";
  QStringList header;
  bool periodRows = false;  // two rows after the header: the period's first and last day
  QChar separator = QChar('\t');
  bool quoteAll = false;   // every field in double quotes, quotes doubled
  bool fixedName = false;  // the stem is the whole name
  bool trailing = false;   // a separator after every field, the last one too
  bool noHeader = false;   // the data lines only
  // The writer quotes the fields that need it itself: a field that begins
  // with a quote is written as it stands.
  bool writerQuotes = false;
};

class DelimitedFile {
 public:
  // Creates (truncates) the file in the folder and writes the header and,
  // when the layout has them, the period rows.
  DelimitedFile(const QString& folder, const DelimitedLayout& layout, const QString& stamp, TDateTime first,
                TDateTime last);
  ~DelimitedFile();
  DelimitedFile(const DelimitedFile&) = delete;
  DelimitedFile& operator=(const DelimitedFile&) = delete;

  void row(const QStringList& fields);
  // A line as it stands (a layout's odd line: an extra empty field).
  void line(const QString& text);
  void close();
  const QString& path() const { return path_; }

 private:
  void writeKept();  // the kept lines to the file
  QString path_;
  DelimitedLayout layout_;
  QFile f_;
  // Lines are encoded into one kept buffer and written a block at a time,
  // not one allocation and one write a line.
  QByteArray kept_;
  QString row_;  // the line a row makes, its room kept from row to row
};

// The stamp of a run's file names at a moment.
QString RunStamp(const QDateTime& now);

}  // namespace lmw::maker

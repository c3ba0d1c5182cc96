#pragma once
// The one text file of the fixed-width text reports and the lines every such
// report opens with: frame and dash lines, the accounting-account heading and
// the client-selection heading, each written to the report file, returned as
// one line (spreadsheet headers) or added as lines to a memo.
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "common/CodeSets.h"

namespace lmw {

// A text report file: Windows-1251, CR LF line ends. A report assigns it,
// rewrites it, writes its lines and closes it; the lines reach the file in
// blocks of a few hundred kilobytes, the last at the close.
class TextReportFile {
 public:
  TextReportFile() = default;
  ~TextReportFile();  // writes what is pending, quietly
  void assign(const QString& path) { path_ = path; }
  QString fileName() const { return path_; }
  void rewrite();  // creates or empties the file; throws when it cannot
  void append();   // opens for appending; throws when it cannot
  bool isOpen() const { return file_.isOpen(); }
  void write(const QString& text);  // throws when the file is not open or a write fails
  void writeLine(const QString& text = QString());
  // Text already in the file's code page with its line ends (a report that
  // builds its lines as bytes); throws as write does.
  void writeBytes(const char* data, qsizetype n);
  // Throws as write does when the last flush fails, unless another error
  // is already on its way out (then it closes quietly).
  void close();

 private:
  void open(QIODevice::OpenMode mode);
  void put(const QString& text, bool lineEnd);
  bool writeBlock();
  QString path_;
  QFile file_;
  QByteArray buf_;  // the lines not yet written, in the file's bytes
};

// The shared report file of the program.
TextReportFile& RepTextFile();
// A line of the shared report file; raises as its write does.
inline void RepTextLine(const QString& text = QString()) { RepTextFile().writeLine(text); }

void PrnFrameLine(int n);
void PrnDashLine(int n);
void PrnKSSet(int32_t ks, const Set100& set);
void PrnKSList(int32_t ks, const QString& list);
void KSSetToStr(int32_t ks, const Set100& set, QString& out);
void KSSetToMemo(int32_t ks, const Set100& set, QStringList& memo);
void PrnKlSel(int32_t kl, const QString& groups);
void KlSelToStr(int32_t kl, const QString& groups, QString& out);
void KlSelToMemo(int32_t kl, const QString& groups, QStringList& memo);
void PrnKlSelExcept(int32_t kl, const QString& groups);

}  // namespace lmw

#pragma once
// The emulator's journal: one JSON object a line, in memory for the tests of
// the process and, when a file is named, appended to that file for the tests
// that start the program. Driver traffic is {seq, op: set|get|call, name,
// value, result}; each closed document adds one {op: "doc", ...} line.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lmw::kkm {

class DeviceJournal {
 public:
  explicit DeviceJournal(QString file = QString()) : file_(std::move(file)) {}
  void setFile(const QString& file) { file_ = file; }
  const QString& file() const { return file_; }

  void traffic(const QString& op, const QString& name, const QVariant& value, int result);
  void document(QJsonObject doc);
  void note(const QString& text);  // {op: "note", value}
  void report(QJsonObject report);  // a shift report, {op: "report", ...}

  const QList<QJsonObject>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // The documents, in order.
  QList<QJsonObject> documents() const;
  // The names of the calls, in order ("OpenCheck", ...).
  QStringList calls() const;
  // The value last set to a property before the seq-th line (all when -1).
  QVariant lastSet(const QString& name, int beforeSeq = -1) const;
  // Every value set to a property, in order.
  QVariantList allSet(const QString& name) const;
  // The position of the first call of that name, -1 when none.
  int indexOfCall(const QString& name) const;

 private:
  void append(QJsonObject line);
  QString file_;
  QList<QJsonObject> lines_;
  int seq_ = 0;
};

// The lines of a journal file (lines that are no JSON object are passed over).
QList<QJsonObject> ReadJournalFile(const QString& path);
// The register's tape as a person reads it: each closed receipt and each
// shift report in lines of text.
QStringList JournalTape(const QList<QJsonObject>& lines);

}  // namespace lmw::kkm

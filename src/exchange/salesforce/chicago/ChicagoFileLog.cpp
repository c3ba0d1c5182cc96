/*
 * Edits the exchange logs as plain lines instead of parsed XML: a log is read whole, walked line
 * by line and rewritten with untouched lines copied from their raw bytes. An entry starts with
 * status "false" through LogEntryLine and AppendLogEntry, NewLogEntries picks out the peer's
 * entries in that state, and MarkLogEntryTaken turns them to "true". The changing functions ask
 * for the write lock before they look at the file, so that reading and replacing belong to one
 * step.
 */
#include "exchange/salesforce/chicago/ChicagoFileLog.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include "common/FileCopy.h"
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::salesforce {

namespace {

QByteArray readLog(const QString& path) {
  QFile f(path);
  // Failing here matters to AppendLogEntry and MarkLogEntryTaken: an unreadable log taken for an
  // empty one could be replaced by a file without its entries.
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка открытия файла"), path, 2);
  return f.readAll();
}

void addLine(QByteArray& out, const QByteArray& raw) {
  out += raw;
  out += "\r\n";
}

const QString kFalse = QStringLiteral("\"false\"");

}  // namespace

QString LogEntryLine(const QString& kind, const QString& stamp) {
  return QStringLiteral("      <") + kind + stamp + QStringLiteral(" status=\"false\" />");
}

void EnsureFileLog(const QString& path, int rootLevel) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  if (QFile::exists(path)) return;
  XmlLineWriter w;
  w.WriteTagOpen(QStringLiteral("fileslog"), rootLevel);
  w.WriteTagOpen(QStringLiteral("vururar"), rootLevel + 1);
  w.WriteTagClose(QStringLiteral("vururar"), rootLevel + 1);
  w.WriteTagOpen(QStringLiteral("client"), rootLevel + 1);
  w.WriteTagClose(QStringLiteral("client"), rootLevel + 1);
  w.WriteTagClose(QStringLiteral("fileslog"), rootLevel);
  w.Save(path);
}

void AppendLogEntry(const QString& path, const QString& listName, const QString& entryLine, int listLevel,
                    bool closingNeedsGt) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  const QByteArray old = readLog(path);
  const QString name = listName.toLower();
  // Without the ">" the test also matches a longer tag name: "/client" is found in "/clients" too.
  const QString closing = QLatin1Char('/') + name + (closingNeedsGt ? QStringLiteral(">") : QString());
  XmlLineWriter tags;
  QByteArray out;
  for (const QByteArray& raw : SplitFileLines(old)) {
    const QString low = ReadXmlLine(raw).toLower();
    // For the list "client" a line with "client/" or "client /" is the empty form and becomes
    // opening, entry and closing; a line with "/client" is the closing one and gets the entry
    // ahead of it.
    if (low.contains(name + QStringLiteral(" /")) || low.contains(name + QLatin1Char('/'))) {
      tags.clear();
      tags.WriteTagOpen(listName, listLevel);
      tags.WriteXmlText(entryLine);
      tags.WriteTagClose(listName, listLevel);
      out += tags.bytes();
    } else if (low.contains(closing)) {
      tags.clear();
      tags.WriteXmlText(entryLine);
      tags.WriteTagClose(listName, listLevel);
      out += tags.bytes();
    } else {
      addLine(out, raw);
    }
  }
  WriteFileReplacing(path, out);
}

QStringList NewLogEntries(const QString& path) {
  QStringList out;
  if (!QFile::exists(path)) return out;
  QByteArray bytes;
  {
    FlatStoreLockerIfFree lock(FlatLockRead);
    bytes = readLog(path);
  }
  bool inPeer = false;
  for (const QByteArray& raw : SplitFileLines(bytes)) {
    const QString low = ReadXmlLine(raw).toLower();
    if (low.contains(QStringLiteral("<chicago"))) inPeer = true;
    if (low.contains(QStringLiteral("</vururar"))) inPeer = false;
    if (inPeer && low.contains(QStringLiteral("<documents")) && low.contains(kFalse)) {
      // The cut skips the opening bracket and takes 23 characters: the nine of "documents" and
      // fourteen of the stamp after it.
      const QString name = low.trimmed().mid(1, 23);
      if (IsPlainFileName(name)) out << name;
    }
  }
  return out;
}

void MarkLogEntryTaken(const QString& path, const QString& fileName) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  if (!QFile::exists(path)) return;
  const QString name = fileName.toLower();
  const QByteArray old = readLog(path);
  QByteArray out;
  bool changed = false;
  for (const QByteArray& raw : SplitFileLines(old)) {
    const QString low = QString::fromUtf8(raw).toLower();
    const qsizetype at = low.indexOf(QStringLiteral("false"));
    // An empty name is contained in every line and would mark each one that holds "false", hence
    // the first test.
    if (!name.isEmpty() && low.contains(name) && at >= 0) {
      QString l = low;
      l.replace(at, 5, QStringLiteral("true"));
      addLine(out, l.toUtf8());
      changed = true;
    } else {
      addLine(out, raw);
    }
  }
  if (changed) WriteFileReplacing(path, out);
}

bool IsPlainFileName(const QString& name) {
  // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
  if (name.isEmpty() || name == QLatin1String(".") || name.contains(QStringLiteral(".."))) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32) return false;
  return true;
}

}  // namespace lmw::salesforce

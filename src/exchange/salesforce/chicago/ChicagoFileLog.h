#pragma once
// The file protocol of the sales-force exchange folders: the file log
// "filelog.xml" in which each side lists the files it made with status
// "false" until the other side has taken them, and logs such as
// "confirmationslog.xml" that list answers. Each change reads the log whole,
// builds the new text and puts it in place by renaming a complete copy over
// the old one, under the store's write lock, so a failed step keeps the log
// as it was and two workstations never interleave their entries.
//
// Lines are compared lowercased, as the peer writes its tags in any case.
#include <QString>
#include <QStringList>

namespace lmw::salesforce {

// The entry line of a stamp: six blanks, "<" + kind + stamp, and
// ' status="false" />'.
QString LogEntryLine(const QString& kind, const QString& stamp);

// Creates a missing file log with its two empty sections, "vururar" (the
// peer's) and "client" (ours), without a declaration: "fileslog" at
// rootLevel and the sections one level deeper. Nothing when it exists.
void EnsureFileLog(const QString& path, int rootLevel);

// Puts entryLine as the last entry of the list listName (at listLevel):
// before its closing line (a line holding "/" + listName, and ">" after it
// when closingNeedsGt), or in place of its empty form (listName + " /" or
// listName + "/") opened and closed around it. Other lines keep their
// bytes. Throws fs::IoError / FileIoError when the log cannot be read or
// written.
void AppendLogEntry(const QString& path, const QString& listName, const QString& entryLine, int listLevel,
                    bool closingNeedsGt);

// The names (lowercase) of the entries of the peer's section "vururar" (a
// line holding "<chicago" opens it, "</vururar" closes it) whose line holds
// "false" in double quotes: the second to twenty-fourth characters of the
// trimmed line. Names that are no plain file names are left out. An absent
// log gives none.
QStringList NewLogEntries(const QString& path);

// Every line whose lowercased text holds the name and the word false is
// written lowercased with its first false turned true; the others keep
// their bytes. Nothing when the log is missing.
void MarkLogEntryTaken(const QString& path, const QString& name);

// True for a name that can stand inside the exchange folder: not empty, no
// separators, no "..", no control characters.
bool IsPlainFileName(const QString& name);

}  // namespace lmw::salesforce

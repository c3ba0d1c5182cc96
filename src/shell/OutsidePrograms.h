#pragma once
// The operator's list of outside programs ("\m<code>.adp" of the COMMON
// folder, one "caption=path" a line) that the service menu starts, and the
// editing of that list.
#include <QString>
#include <QStringList>

namespace lmw::shell {

QString ProgListFile(int operCode);
// The lines of the list; a missing file is an empty list.
QStringList ReadProgList(const QString& path);
// Replaces the file with the lines (under the store's write lock); raises
// fs::IoError when it cannot be written.
void WriteProgList(const QString& path, const QStringList& lines);

struct ProgItem {
  QString caption;  // before the first "=" (empty for a line without one)
  QString path;     // after it (the whole line when there is none)
};
ProgItem SplitProgLine(const QString& line);

// Starts the program as a process of its own, not waited for: only an
// existing regular executable file, never through a shell. False when it is
// none or could not start.
bool StartOutsideProgram(const QString& path);
// What "Добавить" and "Изменить" accept: a name not blank and a file that is
// an executable program.
bool IsStartableProgram(const QString& path);

// The list editor's own copy of the lines.
class TProgList {
 public:
  QStringList lines;
  // Each returns false and changes nothing when the rule refuses.
  bool Add(const QString& name, const QString& path);
  bool Edit(int index, const QString& name, const QString& path);
  bool Delete(int index);
  // The new index of the moved line, or -1 when it stayed.
  int Up(int index);
  int Down(int index);
};

}  // namespace lmw::shell

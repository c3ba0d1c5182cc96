#pragma once
// Starting outside programs: never through a shell (the arguments are a
// vector, no text is ever parsed as a command line), in a session of their
// own, not waited for. The program's own restart replaces the running
// process. Tests install the journal, which only records.
#include <QList>
#include <QString>
#include <QStringList>

namespace lmw::proc {

// A partner's ".cmd" script (any letter case) runs as the same-named ".sh"
// beside it; other paths are as given.
QString ScriptPathOf(const QString& path);

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts Path (a ".cmd" as its ".sh") with Args in Cwd (empty: the
  // current folder); the new process id, -1 when it could not be started.
  virtual qint64 start(const QString& path, const QStringList& args, const QString& cwd = {});
  // Opens an address ("https://...", "mailto:...") or a file with the
  // desktop's default handler.
  virtual bool open(const QString& target);
  // Replaces this process with Path started with Args; returns false only
  // when that failed (the program then goes on).
  virtual bool restart(const QString& path, const QStringList& args);
};

class JournalLauncher : public Launcher {
 public:
  struct Entry {
    QString kind;  // "start", "open", "restart"
    QString path;
    QStringList args;
    QString cwd;
  };
  qint64 start(const QString& path, const QStringList& args, const QString& cwd = {}) override;
  bool open(const QString& target) override;
  bool restart(const QString& path, const QStringList& args) override;
  QList<Entry> journal;
  bool fail = false;  // every call answers failure
};

Launcher& launcher();
void setLauncher(Launcher* l);  // not owned; nullptr restores the real one

// Installs a journal for the lifetime of the object (tests).
class ScopedJournalLauncher {
 public:
  ScopedJournalLauncher() { setLauncher(&journal); }
  ~ScopedJournalLauncher() { setLauncher(nullptr); }
  JournalLauncher journal;
};

}  // namespace lmw::proc

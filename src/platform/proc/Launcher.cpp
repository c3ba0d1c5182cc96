/*
 * Starts detached child processes with posix_spawn and replaces the running process with execv.
 * Launcher::start and Launcher::open both go through spawn(), which first collects finished
 * children and then records the new one. Callers reach a launcher through launcher(), whose target
 * setLauncher can switch to a JournalLauncher that records calls and starts nothing. The child
 * list and the current launcher are process-wide and have no locking here.
 */
#include "platform/proc/Launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <vector>

extern char** environ;

namespace lmw::proc {

namespace {

// Children are not waited for, but must not stay behind as zombies: the
// finished ones are collected whenever another is started.
std::vector<pid_t>& children() {
  static std::vector<pid_t> c;
  return c;
}

void reapFinished() {
  auto& c = children();
  for (auto it = c.begin(); it != c.end();) {
    int st = 0;
    // WNOHANG gives 0 while the child still runs. Its pid means it has finished, and -1 that it
    // can no longer be waited for; both leave the list.
    if (::waitpid(*it, &st, WNOHANG) != 0)
      it = c.erase(it);
    else
      ++it;
  }
}

std::vector<QByteArray> argvOf(const QString& path, const QStringList& args) {
  std::vector<QByteArray> v;
  v.push_back(QFile::encodeName(path));
  for (const QString& a : args) v.push_back(a.toLocal8Bit());
  return v;
}

// The result points into the byte arrays of v, so v must outlive it and stay unchanged until the
// spawn or exec. The closing null ends argv.
std::vector<char*> pointers(std::vector<QByteArray>& v) {
  std::vector<char*> p;
  for (QByteArray& b : v) p.push_back(b.data());
  p.push_back(nullptr);
  return p;
}

qint64 spawn(const QString& path, const QStringList& args, const QString& cwd, bool searchPath) {
  reapFinished();
  std::vector<QByteArray> a = argvOf(path, args);
  std::vector<char*> argv = pointers(a);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child reads end of file instead of sharing this program's standard input.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  const QByteArray dir = QFile::encodeName(cwd);
  if (!cwd.isEmpty()) posix_spawn_file_actions_addchdir_np(&fa, dir.constData());
  posix_spawnattr_t at;
  posix_spawnattr_init(&at);
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int rc = searchPath ? ::posix_spawnp(&pid, argv[0], &fa, &at, argv.data(), environ)
                            : ::posix_spawn(&pid, argv[0], &fa, &at, argv.data(), environ);
  posix_spawnattr_destroy(&at);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  children().push_back(pid);
  return pid;
}

Launcher g_real;
Launcher* g_launcher = &g_real;

}  // namespace

// "send.CMD" becomes "send.sh"; only the last four characters are replaced.
QString ScriptPathOf(const QString& path) {
  if (!path.endsWith(QLatin1String(".cmd"), Qt::CaseInsensitive)) return path;
  return path.left(path.size() - 4) + QStringLiteral(".sh");
}

qint64 Launcher::start(const QString& path, const QStringList& args, const QString& cwd) {
  return spawn(ScriptPathOf(path), args, cwd, false);
}

bool Launcher::open(const QString& target) {
  // Success means that xdg-open was started, not that it found a handler for the target.
  return spawn(QStringLiteral("xdg-open"), {target}, {}, true) > 0;
}

bool Launcher::restart(const QString& path, const QStringList& args) {
  std::vector<QByteArray> a = argvOf(path, args);
  std::vector<char*> argv = pointers(a);
  ::execv(argv[0], argv.data());
  // Reached only when execv failed, since a successful call does not return.
  return false;
}

qint64 JournalLauncher::start(const QString& path, const QStringList& args, const QString& cwd) {
  // Recorded before the answer, so a call told to fail is journaled too. The path stays as passed,
  // because the ".cmd" mapping belongs to Launcher::start.
  journal.append({QStringLiteral("start"), path, args, cwd});
  return fail ? -1 : 4242;
}

bool JournalLauncher::open(const QString& target) {
  journal.append({QStringLiteral("open"), target, {}, {}});
  return !fail;
}

bool JournalLauncher::restart(const QString& path, const QStringList& args) {
  journal.append({QStringLiteral("restart"), path, args, {}});
  return !fail;
}

Launcher& launcher() { return *g_launcher; }
void setLauncher(Launcher* l) { g_launcher = l ? l : &g_real; }

}  // namespace lmw::proc

#include "store/lock/FileSetSwap.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "base/Globals.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"

namespace lmw {

namespace {

std::function<void(int)> g_stepHook;
void step(int s) {
  if (g_stepHook) g_stepHook(s);
}

const QByteArray kHead = "lmw file set 1\n";
const QByteArray kEnd = "end\n";

void syncPath(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw fs::IoError(QStringLiteral("Ошибка открытия файла"), path, errno);
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, err);
}

// The journal written whole under a temporary name and renamed into place;
// synced (its bytes and its entry on disk) where a power cut must find it.
void writeJournal(const QString& path, const QByteArray& data, bool synced) {
  const QString tmp = path + QStringLiteral(".tmp");
  QFile f(tmp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush())
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), tmp, 0);
  if (synced && ::fsync(f.handle()) != 0) throw fs::IoError(QStringLiteral("Ошибка записи файла"), tmp, errno);
  f.close();
  fs::moveFile(tmp, path, synced ? fs::FolderSync::Now : fs::FolderSync::Later);
}

struct JournalEntry {
  QString target, side, oldCopy;
};

// The entries of a journal, and whether it is complete (the new files all
// written and synced) or only names the side files of a set being written.
std::vector<JournalEntry> readJournal(bool& complete) {
  complete = false;
  QFile f(fileSetJournalPath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  if (!all.startsWith(kHead)) return {};
  complete = all.endsWith(kEnd);
  std::vector<JournalEntry> out;
  for (const QByteArray& line : all.mid(kHead.size()).split('\n')) {
    const QList<QByteArray> parts = line.split('\t');
    if (parts.size() != 3) continue;
    out.push_back({QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])});
  }
  return out;
}

// Renames every new file still beside its target into place; an entry whose
// side file is gone was renamed already. The folders' entries of each step
// go on disk once for the whole set, before the next step: the old files
// have their second names before any new one takes a target's name, and
// every new one has it before the journal goes.
void forward(const std::vector<JournalEntry>& entries) {
  std::vector<QString> made;
  for (const JournalEntry& e : entries) {
    if (!fs::exists(e.side)) continue;
    if (e.oldCopy.isEmpty() || !fs::exists(e.target)) continue;
    fs::keepSecondName(e.target, e.oldCopy, fs::FolderSync::Later);
    made.push_back(e.oldCopy);
  }
  fs::syncFoldersOf(made);
  step(FileSetSwap::OldCopied);
  made.clear();
  for (const JournalEntry& e : entries) {
    if (!fs::exists(e.side)) continue;
    fs::moveFile(e.side, e.target, fs::FolderSync::Later);
    made.push_back(e.target);
  }
  fs::syncFoldersOf(made);
  step(FileSetSwap::Renamed);
  fs::removeIfExists(fileSetJournalPath());
  step(FileSetSwap::Done);
}

}  // namespace

QString fileSetJournalPath() { return globals().DirBase + QStringLiteral("/dat/fileset.jrn"); }

// A journal being written when its process died is left under its
// temporary name (see writeJournal): pending too, so the next lock clears it.
bool fileSetPending() {
  return fs::exists(fileSetJournalPath()) || fs::exists(fileSetJournalPath() + QStringLiteral(".tmp"));
}

void finishFileSet() {
  bool complete = false;
  const std::vector<JournalEntry> entries = readJournal(complete);
  if (complete) {
    forward(entries);
    return;
  }
  // A set that was still being written: the old set stands. A new file cut
  // while it was copied lies under the copy's temporary name; a journal cut
  // while it was written names no file that was written yet.
  for (const JournalEntry& e : entries) {
    fs::removeIfExists(e.side);
    fs::removeIfExists(e.side + QStringLiteral(".part"));
  }
  fs::removeIfExists(fileSetJournalPath());
  fs::removeIfExists(fileSetJournalPath() + QStringLiteral(".tmp"));
}

void FileSetSwap::setStepHook(std::function<void(int)> hook) { g_stepHook = std::move(hook); }

FileSetSwap::~FileSetSwap() {
  if (done_) return;
  try {
    abandon();
  } catch (...) {
  }
}

QString FileSetSwap::add(const QString& target, const QString& oldCopy) {
  const QString side = target + QStringLiteral(".new");
  entries_.push_back({target, side, oldCopy});
  // Named before it is written, so that a process dying while it writes
  // leaves nothing the next lock cannot clear away. Not synced: a power cut
  // that loses it leaves side files under no store name (a later set of the
  // same file writes over them); the journal that puts a set in force is.
  writeJournal(fileSetJournalPath(), journalText(false), false);
  return side;
}

void FileSetSwap::abandon() {
  done_ = true;
  for (const Entry& e : entries_) fs::removeIfExists(e.side);
  if (!entries_.empty()) fs::removeIfExists(fileSetJournalPath());
}

QByteArray FileSetSwap::journalText(bool complete) const {
  QByteArray journal = kHead;
  for (const Entry& e : entries_)
    journal += e.target.toUtf8() + '\t' + e.side.toUtf8() + '\t' + e.oldCopy.toUtf8() + '\n';
  if (complete) journal += kEnd;
  return journal;
}

void FileSetSwap::commit() {
  try {
    for (const Entry& e : entries_) syncPath(e.side);
    step(Synced);
    writeJournal(fileSetJournalPath(), journalText(true), true);
  } catch (...) {
    abandon();
    throw;
  }
  step(Journalled);
  // From here the set is in force: a failure is finished by the next lock.
  std::vector<JournalEntry> entries;
  for (const Entry& e : entries_) entries.push_back({e.target, e.side, e.oldCopy});
  done_ = true;
  forward(entries);
}

}  // namespace lmw

// A power cut while a workstation posts in file mode. The posting runs once
// with every write and sync of the record files recorded; then, for each cut
// point across the whole posting, a copy of the folder as it was gets what
// the disk must hold at that point (every write of a file followed by a sync
// of that file before the cut, every new file whose folder was synced after
// it) plus a subset of the rest (what was written but not yet synced may be
// lost, in any combination), and the start-up recovery runs on it. The stock
// must be the old or the new, agreeing with the document's mark, the header
// file the old or the new byte for byte, and posting the document after that
// must move each line once. The recovery itself is cut the same way.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <random>
#include <set>
#include <stdexcept>

#include "PostingStore.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/WriteSteps.h"
#include "store/lock/FlatStoreLock.h"
#include "support/TestUtil.h"

namespace lmw::test::powercut {

using namespace posting;

namespace {

struct Step {
  enum Kind { Create, Write, Resize, Sync, SyncFolder } kind;
  QString path;   // relative to the folder's root
  qint64 at = 0;  // Write: the offset; Resize: the length
  QByteArray bytes;
};

// Records the steps of the record files under root while it lives.
class Recording : public fs::WriteRecorder {
 public:
  explicit Recording(const QString& root) : root_(root) { fs::setWriteRecorder(this); }
  ~Recording() override { fs::setWriteRecorder(nullptr); }
  std::vector<Step> steps;

  void created(const QString& path) override { add({Step::Create, rel(path), 0, {}}); }
  void wrote(const QString& path, qint64 offset, const char* bytes, qint64 size) override {
    add({Step::Write, rel(path), offset, QByteArray(bytes, size)});
  }
  void resized(const QString& path, qint64 length) override { add({Step::Resize, rel(path), length, {}}); }
  void synced(const QString& path) override { add({Step::Sync, rel(path), 0, {}}); }
  void syncedFolder(const QString& folder) override { add({Step::SyncFolder, rel(folder), 0, {}}); }

 private:
  QString rel(const QString& path) const {
    const QString r = QDir(root_).relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (r.startsWith("..")) ADD_FAILURE() << "a write outside the folder: " << path.toStdString();
    return r;
  }
  void add(Step s) { steps.push_back(std::move(s)); }
  QString root_;
};

QString folderOf(const QString& rel) {
  const QString f = QFileInfo(rel).path();
  return f == "." ? QString() : f;
}

// What the disk holds of the steps before `cut`: whether step i is there
// whatever else was lost.
bool durable(const std::vector<Step>& steps, size_t i, size_t cut) {
  const Step& s = steps[i];
  if (s.kind == Step::Sync || s.kind == Step::SyncFolder) return true;
  for (size_t j = i + 1; j < cut; ++j) {
    const Step& t = steps[j];
    if (s.kind == Step::Create ? t.kind == Step::SyncFolder && t.path == folderOf(s.path)
                               : t.kind == Step::Sync && t.path == s.path)
      return true;
  }
  return false;
}

std::vector<size_t> pendingSteps(const std::vector<Step>& steps, size_t cut) {
  std::vector<size_t> out;
  for (size_t i = 0; i < cut; ++i)
    if (!durable(steps, i, cut)) out.push_back(i);
  return out;
}

// Plays the steps before `cut` onto the folder at root: the durable ones, and
// of the pending ones those `keep` names. A file whose creation is lost is
// not there, whatever was written to it.
void play(const QString& root, const std::vector<Step>& steps, size_t cut, const std::set<size_t>& lost) {
  std::set<QString> gone;
  for (size_t i : lost)
    if (steps[i].kind == Step::Create) gone.insert(steps[i].path);
  for (size_t i = 0; i < cut; ++i) {
    const Step& s = steps[i];
    if (s.kind == Step::Sync || s.kind == Step::SyncFolder || lost.count(i) || gone.count(s.path)) continue;
    QFile f(root + "/" + s.path);
    if (!f.open(QIODevice::ReadWrite)) throw std::runtime_error("cannot open " + s.path.toStdString());
    if (s.kind == Step::Write && !(f.seek(s.at) && f.write(s.bytes) == s.bytes.size()))
      throw std::runtime_error("cannot write " + s.path.toStdString());
    if (s.kind == Step::Resize && !f.resize(s.at)) throw std::runtime_error("cannot cut " + s.path.toStdString());
  }
}

// The subsets of the pending steps that are lost: every one for a few
// pending steps, else none, all, and a few drawn at random.
std::vector<std::set<size_t>> lossesOf(const std::vector<size_t>& pending, unsigned seed) {
  std::vector<std::set<size_t>> out;
  if (pending.size() <= 4) {
    for (unsigned mask = 0; mask < (1u << pending.size()); ++mask) {
      std::set<size_t> s;
      for (size_t k = 0; k < pending.size(); ++k)
        if (mask & (1u << k)) s.insert(pending[k]);
      out.push_back(std::move(s));
    }
    return out;
  }
  out.push_back({});
  out.push_back(std::set<size_t>(pending.begin(), pending.end()));
  std::mt19937 rng(seed);
  for (int n = 0; n < 10; ++n) {
    std::set<size_t> s;
    for (size_t i : pending)
      if (rng() & 1) s.insert(i);
    out.push_back(std::move(s));
  }
  return out;
}

// Every file under root by relative path, with its bytes. The event log is a
// text notice appended whole, outside the record files; the store's lock
// file holds no data.
std::map<QString, QByteArray> folderBytes(const QString& root) {
  std::map<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QString rel = QDir(root).relativeFilePath(p);
    if (QFileInfo(p).fileName().compare("FEvents.txt", Qt::CaseInsensitive) == 0) continue;
    out[rel] = readFile(p);
  }
  return out;
}

const StoreFile& linesFile(Kind kind) {
  const FileTable& t = fileTable();
  switch (kind) {
    case Kind::Invoice: return t.nt_a;
    case Kind::Receipt: return t.pt_a;
    case Kind::Transfer: return t.vt_a;
    case Kind::Revaluation: return t.at_a;
  }
  return t.nt_a;
}

const StoreFile& headerFile(Kind kind) {
  const FileTable& t = fileTable();
  switch (kind) {
    case Kind::Invoice: return t.nz_a;
    case Kind::Receipt: return t.pz_a;
    case Kind::Transfer: return t.vz_a;
    case Kind::Revaluation: return t.az_a;
  }
  return t.nz_a;
}

// A posting (kod 1) or a cancelling (kod 0) of a posted document, checked
// or unattended (quiet: without the checks).
struct Scenario {
  Kind kind;
  int kod;
  bool quiet;
  std::string name() const {
    return std::string(kindName(kind)) + (kod == 1 ? " post" : " cancel") + (quiet ? " unattended" : "");
  }
};

class PowerCut {
 public:
  PowerCut(const Scenario& s, const QString& work) : s_(s), work_(work) {}

  // The folder the posting starts from, the one it leaves, and the header
  // file's bytes in each.
  void prepare() {
    old_ = work_ + "/old";
    makeStore(old_);
    if (s_.kod == 0) post(s_.kind, 1);
    new_ = work_ + "/new";
    copyFolder(old_, new_);
    pointAt(new_);
    headerRel_ = QDir(new_).relativeFilePath(headerFile(s_.kind).path);
    {
      Recording r(new_);
      post(s_.kind, s_.kod, s_.quiet);
      steps_ = std::move(r.steps);
    }
    ASSERT_EQ(posted(s_.kind), s_.kod == 1) << s_.name();
    ASSERT_TRUE(stockAgrees(s_.name() + " whole"));
    oldHeader_ = readFile(old_ + "/" + headerRel_);
    newHeader_ = readFile(new_ + "/" + headerRel_);
    ASSERT_NE(oldHeader_, newHeader_);
    // The recording is the whole of what the posting changed.
    const QString replay = work_ + "/replay";
    copyFolder(old_, replay);
    play(replay, steps_, steps_.size(), {});
    EXPECT_TRUE(folderBytes(replay) == folderBytes(new_)) << s_.name() << ": a write the recorder did not see";
  }

  const std::vector<Step>& steps() const { return steps_; }
  const QString& oldFolder() const { return old_; }

  // Cuts `steps`, played onto a copy of `from`, at every point with several
  // subsets lost each, and checks what the recovery makes of it. Answers the
  // number of folders checked.
  int cutEverywhere(const QString& from, const std::vector<Step>& steps, const std::string& what) {
    int runs = 0;
    for (size_t cut = 0; cut <= steps.size(); ++cut) {
      const std::vector<size_t> pending = pendingSteps(steps, cut);
      bool first = true;
      for (const std::set<size_t>& lost : lossesOf(pending, static_cast<unsigned>(cut * 7919 + steps.size()))) {
        const QString root = work_ + QStringLiteral("/cut%1").arg(runs++);
        copyFolder(from, root);
        play(root, steps, cut, lost);
        std::string at = s_.name() + ", " + what + " cut before step " + std::to_string(cut) + " of " +
                         std::to_string(steps.size()) + ", lost:";
        for (size_t i : lost) at += " " + std::to_string(i);
        checkRecovered(root, at, first);
        first = false;
        QDir(root).removeRecursively();
        if (::testing::Test::HasFailure()) return runs;
      }
    }
    return runs;
  }

  // The folder as a power cut just before the log's clearing leaves it, the
  // posting's writes all on disk: the recovery has everything to undo.
  QString crashedBeforeClearing() {
    size_t cut = steps_.size();
    while (cut > 0 &&
           !(steps_[cut - 1].kind == Step::Resize && steps_[cut - 1].path.endsWith("triger.jrn", Qt::CaseInsensitive)))
      --cut;
    EXPECT_GT(cut, 0u) << s_.name() << ": the log is never cleared";
    const QString root = work_ + "/crashed";
    copyFolder(old_, root);
    play(root, steps_, cut > 0 ? cut - 1 : 0, {});
    return root;
  }

  // The steps of the start-up recovery on a copy of root.
  std::vector<Step> recordRecovery(const QString& root) {
    const QString copy = work_ + "/recovery";
    copyFolder(root, copy);
    pointAt(copy);
    Recording r(copy);
    { FlatStoreLocker lock(FlatLockWrite); }
    return std::move(r.steps);
  }

 private:
  // Posting the document again, for one folder per cut point: it moves
  // each line once.
  void checkRecovered(const QString& root, const std::string& at, bool postAgain) {
    pointAt(root);
    try {
      { FlatStoreLocker lock(FlatLockWrite); }  // the next workstation takes the lock
      EXPECT_EQ(QFileInfo(fileTable().trigerjrn.path).size(), 0) << at;
      const QByteArray header = readFile(root + "/" + headerRel_);
      EXPECT_TRUE(header == oldHeader_ || header == newHeader_) << at << ": the header file is neither";
      if (!stockAgrees(at) || !postAgain) return;
      post(s_.kind, s_.kod, s_.quiet);
      EXPECT_EQ(posted(s_.kind), s_.kod == 1) << at;
      stockAgrees(at + ", posted after");
    } catch (const std::exception& e) {
      ADD_FAILURE() << at << ": " << e.what();
    }
  }

  Scenario s_;
  QString work_, old_, new_, headerRel_;
  QByteArray oldHeader_, newHeader_;
  std::vector<Step> steps_;
};

// The folders live in memory when the system has a memory file system: the
// postings and recoveries sync hundreds of times, which is all the disk
// would do here.
QString workFolder() {
  const QFileInfo shm("/dev/shm");
  return (shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) + "/lmw-powercut-XXXXXX";
}

}  // namespace

TEST(PostingPowerCut, ACutAnywhereInAPostingLeavesTheOldStockOrTheNewAfterTheRecovery) {
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  const std::vector<Scenario> scenarios = {
      {Kind::Invoice, 1, false},  {Kind::Invoice, 0, false}, {Kind::Receipt, 1, false},     {Kind::Receipt, 1, true},
      {Kind::Transfer, 1, false}, {Kind::Transfer, 1, true}, {Kind::Revaluation, 1, false},
  };
  for (const Scenario& s : scenarios) {
    QTemporaryDir tmp(workFolder());
    ASSERT_TRUE(tmp.isValid());
    PowerCut pc(s, tmp.path());
    pc.prepare();
    if (::testing::Test::HasFailure()) return;
    const int runs = pc.cutEverywhere(pc.oldFolder(), pc.steps(), "the posting");
    if (::testing::Test::HasFailure()) return;
    EXPECT_GT(runs, static_cast<int>(pc.steps().size())) << s.name();
  }
}

TEST(PostingPowerCut, ACutWhileTheRecoveryPutsThePostingBackIsRecoveredAtTheNextStart) {
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  for (const Scenario& s : {Scenario{Kind::Invoice, 1, false}, Scenario{Kind::Receipt, 1, true}}) {
    QTemporaryDir tmp(workFolder());
    ASSERT_TRUE(tmp.isValid());
    PowerCut pc(s, tmp.path());
    pc.prepare();
    if (::testing::Test::HasFailure()) return;
    const QString crashed = pc.crashedBeforeClearing();
    const std::vector<Step> recovery = pc.recordRecovery(crashed);
    // The recovery writes the old records back, syncs them and clears the log.
    ASSERT_GT(recovery.size(), 3u) << s.name();
    pc.cutEverywhere(crashed, recovery, "the recovery");
    if (::testing::Test::HasFailure()) return;
  }
}

// Saved and posted in one go (the editor's save with posting on), a
// document's lines are in the page cache only when the posting starts: the
// posting's header, synced, must not reach the disk without them, or a cut
// leaves a posted document whose stock moved for lines it no longer has.
TEST(PostingPowerCut, TheLinesASaveJustWroteAreOnDiskBeforeTheHeaderSaysPosted) {
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  const std::vector<Scenario> scenarios = {
      {Kind::Invoice, 1, false}, {Kind::Receipt, 1, false},  {Kind::Receipt, 1, true},
      {Kind::Transfer, 1, false}, {Kind::Transfer, 1, true}, {Kind::Revaluation, 1, false},
  };
  for (const Scenario& s : scenarios) {
    QTemporaryDir tmp(workFolder());
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/store";
    makeStore(root);
    pointAt(root);
    const QString linesRel = QDir(root).relativeFilePath(linesFile(s.kind).path);
    const QString headerRel = QDir(root).relativeFilePath(headerFile(s.kind).path);
    std::vector<Step> steps;
    {
      Recording r(root);
      // The save's write of the lines, as it leaves them: unsynced.
      const QByteArray lines = readFile(linesFile(s.kind).path);
      ASSERT_FALSE(lines.isEmpty()) << s.name();
      fs::RecordFile f(linesFile(s.kind).path, 1);
      f.open(fs::RecordFile::ReadWrite);
      f.writeMany(0, lines.size(), lines.constData());
      f.close();
      post(s.kind, s.kod, s.quiet);
      steps = std::move(r.steps);
    }
    ASSERT_TRUE(posted(s.kind)) << s.name();
    ASSERT_FALSE(steps.empty());
    ASSERT_TRUE(steps[0].kind == Step::Write && steps[0].path == linesRel) << s.name();
    // The header's stamp and the sync that puts it on disk.
    size_t headerSync = steps.size();
    bool stamped = false;
    for (size_t i = 1; i < steps.size() && headerSync == steps.size(); ++i) {
      if (steps[i].kind == Step::Write && steps[i].path == headerRel) stamped = true;
      if (stamped && steps[i].kind == Step::Sync && steps[i].path == headerRel) headerSync = i;
    }
    ASSERT_LT(headerSync, steps.size()) << s.name() << ": the posted header is never synced";
    EXPECT_TRUE(durable(steps, 0, headerSync + 1)) << s.name() << ": the header says posted before its lines are on disk";
  }
}

}  // namespace lmw::test::powercut

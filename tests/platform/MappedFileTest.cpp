// A file mapped and kept for its next use: the same view again while the
// path names the same file at the same size, a view of the same mapping at
// its new size once it grew, and a new mapping, with the file's bytes as
// they are, once it shrank or was replaced.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <linux/magic.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/fs/MappedFile.h"
#include "platform/fs/WriteSteps.h"
#include "support/FileOpens.h"
#include "support/MappingFolder.h"

using namespace lmw;

namespace {

void writeWhole(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// "XYZ" written into the file's second page in place (opened for writing,
// as the program's writers open it); the bytes it then holds.
QByteArray writtenInPlace(const QString& path, QByteArray bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(4096 + 7);
  f.write("XYZ");
  return bytes.replace(4096 + 7, 3, "XYZ");
}

QByteArray mappedBytes(const std::shared_ptr<const fs::MappedFile>& m) {
  return m ? QByteArray(reinterpret_cast<const char*>(m->data()), qsizetype(m->size())) : QByteArray();
}

// Each test works in a folder of its own where the program maps files.
class KeptMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    const QString root = test::mappingRoot(&why);
    if (root.isEmpty()) GTEST_SKIP() << why.toStdString();
    tmp_.emplace(root + "/lmw-map-XXXXXX");
    ASSERT_TRUE(tmp_->isValid());
  }
  std::optional<QTemporaryDir> tmp_;
};

TEST_F(KeptMapping, TheFilesBytesAtEveryUse) {
  const QString p = tmp_->path() + "/baza.dat";
  const QByteArray first(3 * 4096 + 100, 'a');
  writeWhole(p, first);
  const auto m1 = fs::mapKept(p);
  ASSERT_TRUE(m1);
  EXPECT_EQ(mappedBytes(m1), first);
  EXPECT_EQ(fs::mapKept(p), m1);  // the same file at the same size: kept

  // written in place: the same mapping shows the new bytes
  const QByteArray inPlace = writtenInPlace(p, first);
  const auto m2 = fs::mapKept(p);
  EXPECT_EQ(m2, m1);
  EXPECT_EQ(mappedBytes(m2), inPlace);

  struct Step {
    const char* what;
    QByteArray bytes;
    bool replace;  // a new file renamed over the old one
  };
  const Step steps[] = {
      {"grown", inPlace + QByteArray(5000, 'b'), false},
      {"shrunk", QByteArray(500, 'c'), false},
      {"replaced at the same size", QByteArray(500, 'd'), true},
      {"emptied", QByteArray(), false},
      {"written again", QByteArray(9000, 'e'), false},
  };
  std::shared_ptr<const fs::MappedFile> last = m2;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.replace) {
      const QString other = tmp_->path() + "/new.dat";
      writeWhole(other, s.bytes);
      ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(p).constData()), 0);
    } else {
      writeWhole(p, s.bytes);
    }
    const auto m = fs::mapKept(p);
    if (s.bytes.isEmpty()) {
      EXPECT_FALSE(m);  // nothing to map: the caller reads the ordinary way
      continue;
    }
    ASSERT_TRUE(m);
    EXPECT_NE(m, last);
    EXPECT_EQ(mappedBytes(m), s.bytes);
    EXPECT_EQ(fs::mapKept(p), m);
    last = m;
  }
  // A mapping still held stays whole after the path was mapped anew.
  EXPECT_EQ(m1->size(), size_t(first.size()));

  ASSERT_TRUE(QFile::remove(p));
  EXPECT_FALSE(fs::mapKept(p));
  writeWhole(p, first);
  fs::refuseMappings(true);
  EXPECT_FALSE(fs::mapKept(p));
  fs::refuseMappings(false);
  EXPECT_EQ(mappedBytes(fs::mapKept(p)), first);
}

void appendTo(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// A container's data folder on an overlay: a file of the image's lower
// layer is copied up at its first open for writing, and a mapping made of
// the lower copy before would show the old bytes for ever, with the same
// device and inode. The writes made after the mapping show in the next view.
TEST_F(KeptMapping, AFileOfAnOverlaysLowerLayerShowsTheWritesMadeAfter) {
  const QString lower = tmp_->path() + "/lower", upper = tmp_->path() + "/upper", work = tmp_->path() + "/work",
                merged = tmp_->path() + "/merged";
  for (const QString& d : {lower, upper, work, merged}) ASSERT_TRUE(QDir().mkpath(d));
  const QByteArray first(2 * 4096 + 10, 'a');
  writeWhole(lower + "/baza.dat", first);
  const QByteArray options = QFile::encodeName("lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + work);
  if (::mount("overlay", QFile::encodeName(merged).constData(), "overlay", 0, options.constData()) != 0)
    GTEST_SKIP() << "no overlay can be mounted here (" << std::strerror(errno) << "): the test needs the right to mount";
  struct Unmount {
    QByteArray at;
    ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
  } unmount{QFile::encodeName(merged)};
  const QString p = merged + "/baza.dat";
  const auto m1 = fs::mapKept(p);
  ASSERT_TRUE(m1) << "an overlay over a local disk is local";
  EXPECT_EQ(mappedBytes(m1), first);
  const QByteArray written = writtenInPlace(p, first);
  EXPECT_EQ(mappedBytes(fs::mapKept(p)), written);
  EXPECT_EQ(mappedBytes(m1), written);  // the view handed out before sees them too
}

// A file appended to is looked at through the mapping it had: each view
// gives the file's bytes up to the size at its call and no further, a view
// handed out before keeps its size, and a file grown past the room or cut
// is mapped as it is.
TEST_F(KeptMapping, AFileThatGrewGivesEachViewItsOwnSize) {
  const QString p = tmp_->path() + "/flogppc1.dat";
  QByteArray bytes(5000, 'a');
  writeWhole(p, bytes);
  const auto m1 = fs::mapKept(p);
  ASSERT_TRUE(m1);
  ASSERT_EQ(m1->size(), 5000u);

  appendTo(p, QByteArray(3000, 'b'));  // across the page the file ended in
  bytes += QByteArray(3000, 'b');
  const auto m2 = fs::mapKept(p);
  ASSERT_TRUE(m2);
  EXPECT_NE(m2, m1);
  EXPECT_EQ(m2->data(), m1->data());  // the same mapping, not one made anew
  EXPECT_EQ(mappedBytes(m2), bytes);
  EXPECT_EQ(m1->size(), 5000u);  // the earlier view stays as it was handed out
  EXPECT_EQ(mappedBytes(m1), bytes.left(5000));
  EXPECT_EQ(fs::mapKept(p), m2);  // no growth since: the same view
  EXPECT_FALSE(fs::mapKept(p, bytes.size() + 1));
  EXPECT_EQ(fs::mapKept(p, bytes.size()), m2);

  {  // a record of the grown part written in place
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(6000);
    f.write("XYZ");
  }
  bytes.replace(6000, 3, "XYZ");
  EXPECT_EQ(mappedBytes(fs::mapKept(p)), bytes);

  // Appended one record at a time, the file's last page filled and passed.
  for (int i = 0; i < 20; ++i) {
    const QByteArray rec(563, char('c' + i));
    appendTo(p, rec);
    bytes += rec;
    ASSERT_EQ(mappedBytes(fs::mapKept(p)), bytes) << i;
  }

  appendTo(p, QByteArray(3 << 20, 'g'));  // past any room kept for it
  bytes += QByteArray(3 << 20, 'g');
  const auto m3 = fs::mapKept(p);
  ASSERT_TRUE(m3);
  EXPECT_EQ(m3->size(), size_t(bytes.size()));
  EXPECT_TRUE(mappedBytes(m3) == bytes);

  ASSERT_TRUE(QFile::resize(p, 100));  // cut in place
  const auto m4 = fs::mapKept(p);
  ASSERT_TRUE(m4);
  EXPECT_EQ(mappedBytes(m4), bytes.left(100));
  EXPECT_EQ(m2->size(), 8000u);
}

// A network share's client sees another workstation's writes when it opens
// or reads a file, not in pages mapped before: only local disks keep theirs.
// A reader of a few records takes a mapping that is kept and never makes
// one: mapping a large catalogue anew costs more than reading them.
TEST_F(KeptMapping, AKeptMappingIsOnlyTheOneMadeBefore) {
  const QString p = tmp_->path() + "/b_kcc.dat";
  const QByteArray bytes(2 * 4096 + 10, 'k');
  writeWhole(p, bytes);
  EXPECT_FALSE(fs::keptMapping(p)) << "a mapping was made for it";
  const auto made = fs::mapKept(p);
  ASSERT_TRUE(made);
  EXPECT_EQ(fs::keptMapping(p), made);
  EXPECT_FALSE(fs::keptMapping(p, size_t(bytes.size()) + 1));  // shorter than asked
  // Another file under the name: the mapping of the old one is not it.
  const QString other = tmp_->path() + "/new.dat";
  writeWhole(other, QByteArray(100, 'n'));
  ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(p).constData()), 0);
  EXPECT_FALSE(fs::keptMapping(p));
}

// Within one hold of the write lock a file's status is looked at once while
// this process begins no change; a change begun through the file layer,
// another hold or none looks again. The file is grown here by a plain write,
// which the layer does not see (as no other process writes under the lock):
// the size given shows whether the file was looked at.
TEST_F(KeptMapping, AStatusWithinAHoldIsLookedAtOnceWhileNothingChanges) {
  const QString p = tmp_->filePath("held.dat"), other = tmp_->filePath("other.dat");
  writeWhole(p, QByteArray(100, 'a'));
  writeWhole(other, QByteArray(7, 'b'));
  const auto grow = [&] {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(10, 'c'));
  };
  enum Then { SameHold, SameHoldChangeBegun, OtherHold, NoHold };
  struct Case {
    const char* what;
    Then then;
    bool looks;
  };
  const Case cases[] = {
      {"the same hold, nothing begun", SameHold, false},
      {"the same hold, a change begun", SameHoldChangeBegun, true},
      {"another hold", OtherHold, true},
      {"no hold", NoHold, true},
  };
  quint64 hold = 1u << 30;  // holds of its own: the looks kept are the process's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const quint64 first = ++hold;
    const quint64 then = c.then == NoHold ? 0 : c.then == OtherHold ? ++hold : first;
    struct stat st;
    ASSERT_TRUE(fs::statHeld(p, first, st));
    const auto before = st.st_size;
    struct stat o;
    ASSERT_TRUE(fs::statHeld(other, first, o));  // another file's look between: each keeps its own
    EXPECT_EQ(o.st_size, 7);
    grow();
    if (c.then == SameHoldChangeBegun) fs::changingWhole(tmp_->filePath("elsewhere.dat"));
    const quint64 looks = fs::statHeldLooks(p);
    ASSERT_TRUE(fs::statHeld(p, then, st));
    EXPECT_EQ(fs::statHeldLooks(p) - looks, c.looks ? 1u : 0u);
    EXPECT_EQ(st.st_size, c.looks ? before + 10 : before);
  }
  // A kept mapping looked at in a hold gives the view of that look.
  const auto made = fs::mapKept(p);
  ASSERT_TRUE(made);
  const quint64 h = ++hold;
  EXPECT_EQ(fs::keptMapping(p, 1, h)->size(), made->size());
  grow();
  EXPECT_EQ(fs::keptMapping(p, 1, h)->size(), made->size());
  EXPECT_EQ(fs::keptMapping(p, 1, ++hold)->size(), made->size() + 10);
}

TEST(LocalFileSystem, OnlyALocalDiskOrMemoryKeepsAMapping) {
  const struct {
    const char* what;
    unsigned long type;
    bool local;
  } cases[] = {
      {"ext4", EXT4_SUPER_MAGIC, true},      {"xfs", XFS_SUPER_MAGIC, true},
      {"btrfs", BTRFS_SUPER_MAGIC, true},    {"tmpfs", TMPFS_MAGIC, true},
      {"overlay", OVERLAYFS_SUPER_MAGIC, true}, {"nfs", NFS_SUPER_MAGIC, false},
      {"cifs", CIFS_SUPER_MAGIC, false},     {"smb2", SMB2_SUPER_MAGIC, false},
      {"smb", SMB_SUPER_MAGIC, false},       {"fuse", FUSE_SUPER_MAGIC, false},
      {"9p", V9FS_MAGIC, false},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::localFileSystem(c.type), c.local) << c.what;
}

// Asked for a file that has no mapping kept, it answers without opening
// the file; with one kept, it looks at the file by its path (a posting asks
// three times under one lock), and still sees another file put there.
TEST_F(KeptMapping, NoMappingKeptOpensNothing) {
  const QString p = tmp_->path() + "/baza.dat";
  writeWhole(p, QByteArray(3 * 4096, 'b'));
  test::FileOpens opens(p);
  ASSERT_TRUE(opens.watching());
  EXPECT_FALSE(fs::keptMapping(p));
  EXPECT_FALSE(fs::keptMapping(p, 10));
  EXPECT_EQ(opens.take(), 0);
  const auto made = fs::mapKept(p);
  ASSERT_TRUE(made);
  opens.take();
  EXPECT_EQ(fs::keptMapping(p), made);
  EXPECT_EQ(fs::mapKept(p), made);
  EXPECT_EQ(opens.take(), 0);
  const QString other = tmp_->path() + "/other.dat";
  writeWhole(other, QByteArray(3 * 4096, 'o'));
  ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(p).constData()), 0);
  EXPECT_FALSE(fs::keptMapping(p));
  const auto again = fs::mapKept(p);
  ASSERT_TRUE(again);
  EXPECT_EQ(mappedBytes(again), QByteArray(3 * 4096, 'o'));
}

// A stock pass maps the opening cards, the current ones and the headers
// and lines of up to six kinds of documents: a dozen files mapped in turn
// are all still mapped for the pass's next run.
TEST_F(KeptMapping, ADozenFilesStayMapped) {
  std::vector<QString> paths;
  for (int i = 0; i < 13; ++i) {
    paths.push_back(tmp_->path() + QStringLiteral("/k%1.dat").arg(i));
    writeWhole(paths.back(), QByteArray(100 + i, char('a' + i)));
    ASSERT_TRUE(fs::mapKept(paths.back())) << i;
  }
  for (const QString& p : paths) EXPECT_TRUE(fs::keptMapping(p)) << p.toStdString();
}

// Only the last few files stay mapped: each still gives its own bytes.
TEST_F(KeptMapping, ManyFilesEachTheirOwn) {
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 21; ++i) {
      const QString p = tmp_->path() + QStringLiteral("/f%1.dat").arg(i);
      const QByteArray bytes(100 + i, char('a' + i));
      if (round == 0) writeWhole(p, bytes);
      EXPECT_EQ(mappedBytes(fs::mapKept(p)), bytes) << i;
    }
}

}  // namespace

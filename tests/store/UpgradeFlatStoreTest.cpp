// The upgrade of an older data folder: every step against stores written and
// converted by an independent writer (fixtures/old_store.py), the questions
// and messages, a declined step, failures in the middle of a step, a step
// resumed after the program stopped, and the wait for another workstation's
// lock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "support/StoreFixture.h"
#include "support/SyncCalls.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/IoError.h"
#include "platform/fs/WriteSteps.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/upgrade/UpgradeFlatStore.h"

using namespace lmw;
using test::readFile;
using test::writeFile;

namespace {

const QString kOldFormat = QStringLiteral("Для конвертации требуется программа версии программы не старше 2011 R3");

// The versions of the step table, the first step's source first.
const int32_t kVersions[] = {20060313, 20060719, 20060809, 20060901, 20060923, 20061009, 20061023, 20061116,
                             20070221, 20070227, 20070605, 20070629, 20070823, 20070829, 20071004, 20080527,
                             20080929, 20081010, 20081029, 20081113, 20090512, 20090618, 20111003, 20111017,
                             20111212, 20121015, 20130328, 20130603, 20130604, 20150430, 20150506};

QString question(int32_t from, int32_t to) {
  return QStringLiteral(
             "Требуется конвертация данных из формата N %1 в формат N %2. Перед конвертацией "
             "рекомендуется сделать резервную копию данных. Продолжить ?")
      .arg(from)
      .arg(to);
}

// What the independent writer made, once per test program.
const QString& fixtureOut() {
  static QTemporaryDir dir;
  static const bool made = [] {
    QProcess p;
    p.start(QStringLiteral("python3"), {test::fixturePath(QStringLiteral("store/fixtures/old_store.py")), dir.path()});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }();
  EXPECT_TRUE(made) << "the fixture writer failed";
  static const QString path = dir.path();
  return path;
}

QString chainDir(const char* chain, int32_t version) {
  return fixtureOut() + QLatin1Char('/') + QLatin1String(chain) + QLatin1Char('/') + QString::number(version);
}

// Store files of a fixture folder, as "dat/x.dat" and "COMMON/klient.dat".
QStringList storeFiles(const QString& folder) {
  QStringList out;
  for (const char* sub : {"dat", "COMMON"})
    for (const QString& f : QDir(folder + QLatin1Char('/') + QLatin1String(sub)).entryList(QDir::Files))
      out << QLatin1String(sub) + QLatin1Char('/') + f;
  return out;
}

QString firstDiff(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return QStringLiteral("size %1, expected %2").arg(a.size()).arg(b.size());
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return QStringLiteral("first difference at byte %1").arg(i);
  return {};
}

struct Upgrade : ::testing::Test {
  test::StoreFolder folder;
  ScopedRecordingPresenter messages;

  QString temp() const { return globals().DirTemp; }
  QString versionFile() const { return folder.base() + QStringLiteral("/dat/version.dat"); }

  void load(const char* chain, int32_t version) {
    const QString src = chainDir(chain, version);
    for (const QString& f : storeFiles(src)) writeFile(folder.base() + QLatin1Char('/') + f, readFile(src + '/' + f));
    writeFile(versionFile(), QByteArray::number(version) + "\r\n");
  }
  // Every store file as the writer has it at the version, and the version.
  // With `made`, the store as the step to the version made it, before the
  // writer filled in fields of the new layout.
  void expectStore(const char* chain, int32_t version, bool made = false) {
    const QString src = chainDir(chain, version) + (made ? QStringLiteral("-made") : QString());
    const QStringList files = storeFiles(src);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
      const QByteArray got = readFile(folder.base() + QLatin1Char('/') + f);
      EXPECT_TRUE(got == readFile(src + '/' + f))
          << qPrintable(f) << " at " << version << ": " << qPrintable(firstDiff(got, readFile(src + '/' + f)));
    }
    EXPECT_EQ(readFile(versionFile()), QByteArray::number(version) + "\r\n");
  }
  QStringList leftovers() const {
    QStringList out;
    QDirIterator it(folder.base(), {QStringLiteral("*.new")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    return out;
  }
  void answer(int yes, bool thenNo) {
    for (int i = 0; i < yes; ++i) messages.rec.queueAnswer(MsgResult::Yes);
    if (thenNo) messages.rec.queueAnswer(MsgResult::No);
  }
};

TEST_F(Upgrade, ThirtyYesBringAStoreFrom20060313ToTheCurrentFormatByteForByte) {
  load("main", 20060313);
  answer(30, false);
  UpgradeFlatStore();
  expectStore("main", 20150506);
  EXPECT_EQ(FormatVersionText(), QStringLiteral("20150506"));
  ASSERT_EQ(messages.rec.journal.size(), 30);
  for (int i = 0; i < 30; ++i) {
    const MsgRequest& q = messages.rec.journal[i];
    EXPECT_EQ(q.text, question(kVersions[i], kVersions[i + 1]));
    EXPECT_EQ(q.caption, QStringLiteral("Вопрос"));
    EXPECT_EQ(q.icon, MsgIcon::Warning);
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
  }
  // The temporary folder holds each file as it was before the last step that
  // converted it.
  const QString olds = fixtureOut() + QStringLiteral("/main/temp");
  const QStringList names = QDir(olds).entryList(QDir::Files);
  EXPECT_EQ(names.size(), 21);
  for (const QString& n : names) EXPECT_EQ(readFile(temp() + '/' + n), readFile(olds + '/' + n)) << qPrintable(n);
  EXPECT_TRUE(leftovers().isEmpty()) << qPrintable(leftovers().join(' '));
}

// The rule cases read back through the program's own records, so a mistake
// the writer and the program shared would still show.
TEST_F(Upgrade, TheConvertedRecordsReadAsTheRulesSay) {
  load("main", 20060313);
  answer(30, false);
  UpgradeFlatStore();
  const FileTable& t = fileTable();
  TypedFile<Prihod_2> wt(t.wt_a), nt(t.nt_a);
  wt.open();
  nt.open();
  // Production lines keep name8 through the in-place passes: it moves whole.
  EXPECT_EQ(wt.read(0).name_fs(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"));
  EXPECT_EQ(wt.read(0).name8(), QString());
  EXPECT_EQ(nt.count(), 1);  // the trailing part was not carried over
  const Prihod_2 l = nt.read(0);
  EXPECT_EQ(l.name_fs(), QString());  // emptied by the in-place pass before the move
  EXPECT_EQ(l.name(), QStringLiteral("Творог"));
  EXPECT_EQ(l.name2(), QStringLiteral("Сыр твёрдый \"Российский\""));
  EXPECT_EQ(l.mip61(), 1.0);
  EXPECT_EQ(l.vol(), 0.0);
  EXPECT_EQ(l.pst(), -3);
  TypedFile<Baz> baza(t.baza);
  baza.open();
  EXPECT_EQ(baza.read(0).name(), QStringLiteral("Кефир 1%"));
  EXPECT_EQ(baza.read(0).name6(), QStringLiteral("ёлка Ё"));
  EXPECT_EQ(baza.read(0).mip62(), 1.0);
  TypedFile<Naklad_1> nz(t.nz_a);
  nz.open();
  const Naklad_1 a = nz.read(0), b = nz.read(1), c = nz.read(2), d = nz.read(3);
  EXPECT_EQ(a.StatusR(), -4);
  EXPECT_EQ(a.DatR(), 39447.0);    // 31.12.2007
  EXPECT_EQ(b.DatR(), 36326.0);    // 15.06.1999
  EXPECT_EQ(c.DatR(), -693593.0);  // no month: 01.01.0001
  EXPECT_EQ(d.DatR(), 36526.0);    // 31.02: the empty date
  EXPECT_EQ(a.kod(), -7);
  EXPECT_EQ(a.n_day(), -4);
  EXPECT_EQ(a.dop_n(), -2);
  EXPECT_EQ(a.FirstOper(), 0);
  EXPECT_EQ(a.code_tt(), 0);
  EXPECT_EQ(a.ICar1(), -1);
  EXPECT_EQ(a.CellCode(), -1);
  TypedFile<Prihod_1> pz(t.pz_a);
  pz.open();
  EXPECT_EQ(pz.read(0).k_p(), -12);
  TypedFile<Pk> kl(t.klient);
  kl.open();
  EXPECT_EQ(kl.count(), 2);
  const Pk p = kl.read(0), q = kl.read(1);
  EXPECT_EQ(p.FullName(), QStringLiteral("ООО «Ромашка»"));
  EXPECT_EQ(p.telefon(), QStringLiteral("+7 495 123-45-67"));
  EXPECT_EQ(p.tel(), QString());
  EXPECT_EQ(p.UserR(), 32 | 64 | 1);
  EXPECT_EQ(q.UserR(), 32 | 64 | 4);
  EXPECT_EQ(p.kod(), -5);
  EXPECT_EQ(q.hh(), -1);
  EXPECT_EQ(p.GrKod(), -2);
  EXPECT_EQ(p.PrcName(), QStringLiteral("(нет)"));
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(p.FlagDayR(i));
  TypedFile<TAccountRec> bal(t.balans);
  bal.open();
  EXPECT_EQ(bal.read(0).KodI(), -5);
  EXPECT_EQ(bal.read(1).KodP(), -300);
  EXPECT_EQ(bal.read(0).Coment(), QStringLiteral("Оплата по счёту №5"));
  EXPECT_EQ(bal.read(0).NameI(), QStringLiteral("Касса"));
}

// Each step from the exact store at its source, with fields of later layouts
// filled where they first exist: the step's own conversion byte for byte,
// its question, and the next question declined.
TEST_F(Upgrade, EachStepConvertsItsSourceStoreExactly) {
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i + 1);
    messages.rec.clear();
    load("edited", kVersions[i]);
    const bool last = i == 29;
    answer(1, !last);
    if (last)
      UpgradeFlatStore();
    else
      EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
    expectStore("edited", kVersions[i + 1], QDir(chainDir("edited", kVersions[i + 1]) + "-made").exists());
    ASSERT_GE(messages.rec.journal.size(), 1);
    EXPECT_EQ(messages.rec.journal[0].text, question(kVersions[i], kVersions[i + 1]));
    if (!last) {
      ASSERT_EQ(messages.rec.journal.size(), 2);
      EXPECT_EQ(messages.rec.journal[1].text, question(kVersions[i + 1], kVersions[i + 2]));
    }
    EXPECT_TRUE(leftovers().isEmpty()) << qPrintable(leftovers().join(' '));
  }
}

TEST_F(Upgrade, TheFirstFormNoteKeepsAll120CharactersInTheWiderNote) {
  load("edited", 20061009);
  const QByteArray before = readFile(folder.base() + QStringLiteral("/dat/pt_a.dat"));
  ASSERT_EQ(static_cast<unsigned char>(before[761]), 120);
  answer(1, true);
  EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
  const QByteArray after = readFile(folder.base() + QStringLiteral("/dat/pt_a.dat"));
  ASSERT_EQ(after.size() % 1113, 0);
  EXPECT_EQ(after.mid(761, 121), before.mid(761, 121));
}

TEST_F(Upgrade, CutMoneyCommentsAreCountedToTheOperator) {
  load("edited", 20150430);
  int longOnes = 0;
  for (const char* f : {"/dat/balans.dat", "/dat/balansft.dat"}) {
    const QByteArray b = readFile(folder.base() + QLatin1String(f));
    for (qsizetype k = 0; k + 821 <= b.size(); k += 821) longOnes += static_cast<unsigned char>(b[k + 720]) > 10;
  }
  ASSERT_GT(longOnes, 0);
  answer(1, false);
  UpgradeFlatStore();
  ASSERT_EQ(messages.rec.journal.size(), 2);
  EXPECT_EQ(messages.rec.journal[1].caption, QStringLiteral("Сообщение"));
  EXPECT_TRUE(messages.rec.journal[1].text.contains(QStringLiteral(": %1.").arg(longOnes)))
      << qPrintable(messages.rec.journal[1].text);
  TypedFile<TAccountRec> bal(fileTable().balans);
  bal.open();
  for (qint64 k = 0; k < bal.count(); ++k) EXPECT_LE(bal.read(k).Coment2().size(), 10);
}

TEST_F(Upgrade, BalansftMissingInTheLastStepIsSkipped) {
  load("edited", 20150430);
  QFile::remove(folder.base() + QStringLiteral("/dat/balansft.dat"));
  answer(1, false);
  UpgradeFlatStore();
  EXPECT_FALSE(QFile::exists(folder.base() + QStringLiteral("/dat/balansft.dat")));
  EXPECT_EQ(readFile(folder.base() + QStringLiteral("/dat/balans.dat")),
            readFile(chainDir("edited", 20150506) + QStringLiteral("/dat/balans.dat")));
  EXPECT_EQ(ReadFormatVersion(), 20150506);
}

struct VersionCase {
  const char* name;
  const char* content;  // nullptr: no version file
  int questions;        // steps answered Yes
  bool oldFormat;
  const char* fileAfter;
};

TEST_F(Upgrade, VersionsDecideWhatHappens) {
  const VersionCase cases[] = {
      {"current", "20150506\r\n", 0, false, "20150506\r\n"},
      {"current, more text and lines", "20150506 x\r\n7\r\n", 0, false, "20150506 x\r\n7\r\n"},
      {"missing", nullptr, 0, true, "0\r\n"},
      {"zero", "0\r\n", 0, true, "0\r\n"},
      {"first old", "19995\r\n", 0, true, "19995\r\n"},
      {"last old", "20051206\r\n", 0, true, "20051206\r\n"},
      {"newer", "20991231\r\n", 0, false, "20991231\r\n"},
      {"unlisted", "20100101\r\n", 0, false, "20100101\r\n"},
      {"from 20111017", "20111017\r\n", 7, false, "20150506\r\n"},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    messages.rec.clear();
    load("main", c.questions ? 20111017 : 20060313);
    if (c.content)
      writeFile(versionFile(), c.content);
    else
      QFile::remove(versionFile());
    answer(c.questions, false);
    if (c.oldFormat) {
      EXPECT_THROW(UpgradeFlatStore(), StoreFatalError);
      ASSERT_EQ(messages.rec.journal.size(), 1);
      EXPECT_EQ(messages.rec.journal[0].text, kOldFormat);
      EXPECT_EQ(messages.rec.journal[0].caption, QStringLiteral("Ошибка !"));
      EXPECT_EQ(messages.rec.journal[0].icon, MsgIcon::Error);
    } else {
      UpgradeFlatStore();
      EXPECT_EQ(messages.rec.journal.size(), c.questions);
    }
    EXPECT_EQ(readFile(versionFile()), QByteArray(c.fileAfter));
    if (c.questions) {
      expectStore("main", 20150506);
      EXPECT_EQ(messages.rec.journal[0].text, question(20111017, 20111212));
    } else {
      // Nothing converted: still the store as it was written.
      const QString src = chainDir("main", 20060313);
      for (const QString& f : storeFiles(src))
        EXPECT_EQ(readFile(folder.base() + '/' + f), readFile(src + '/' + f)) << qPrintable(f);
    }
    EXPECT_EQ(FormatVersionText(), QString::fromLatin1(c.fileAfter).section(QLatin1Char('\r'), 0, 0));
  }
}

TEST_F(Upgrade, ANewDataFolderIsOfTheCurrentFormat) {
  WriteCurrentFormatVersion();
  EXPECT_EQ(readFile(versionFile()), QByteArray("20150506\r\n"));
  UpgradeFlatStore();
  EXPECT_TRUE(messages.rec.journal.isEmpty());
}

TEST_F(Upgrade, NoAtAStepEndsTheProgramAndTheNextAttachAsksAgain) {
  load("main", 20060313);
  answer(11, true);
  EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
  expectStore("main", 20070629);
  ASSERT_EQ(messages.rec.journal.size(), 12);
  EXPECT_EQ(messages.rec.journal.last().text, question(20070629, 20070823));
  messages.rec.clear();
  answer(0, true);
  EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
  ASSERT_EQ(messages.rec.journal.size(), 1);
  EXPECT_EQ(messages.rec.journal[0].text, question(20070629, 20070823));
  expectStore("main", 20070629);
}

TEST_F(Upgrade, AnUnreadableVersionRaisesAndKeepsTheFile) {
  load("main", 20150430);
  writeFile(versionFile(), "версия\r\n");
  EXPECT_THROW(UpgradeFlatStore(), fs::IoError);
  EXPECT_EQ(readFile(versionFile()), QByteArray("версия\r\n"));
  EXPECT_TRUE(messages.rec.journal.isEmpty());
}

TEST_F(Upgrade, AnUnreachableStoreEndsTheProgram) {
  globals().DirBase = folder.tmp.path() + QStringLiteral("/nowhere");
  AssignFileNames();
  EXPECT_THROW(UpgradeFlatStore(), StoreFatalError);
  ASSERT_EQ(messages.rec.journal.size(), 1);
  EXPECT_EQ(messages.rec.journal[0].caption, QStringLiteral("Ошибка !"));
  EXPECT_EQ(messages.rec.journal[0].text.split(QLatin1Char('\r')),
            (QStringList{QStringLiteral("База данных недоступна."),
                         QStringLiteral("Если вы используете сетевую версию программы, то проверьте связь с главным "
                                        "компьютером."),
                         QStringLiteral("Если вы используете один компьютер, то обратитесь к разработчику програмы за "
                                        "консультацией.")}));
}

// A failure in the middle of a step leaves every file of the step in its old
// layout and the version at the step's source; once the cause is gone the
// step converts each file once.
struct FailureCase {
  const char* name;
  int32_t from;
  const char* obstacle;  // a folder made where the step must write a file
  const char* missing;   // a file of the step taken away for the first run
};

TEST_F(Upgrade, AFailureMidwayLosesNothingAndTheRetryConvertsOnce) {
  const FailureCase cases[] = {
      // The receipts come last in the step: every other new file is written.
      {"new file not writable", 20150430, "/base/dat/pz_arh.new", nullptr},
      // The goods come last: the lines and acts are rotated, then undone; the
      // retry must not shift their text a second time.
      {"rotation fails", 20130328, "/temp/initbaza.old", nullptr},
      {"file missing", 20060313, nullptr, "/dat/nz_food.dat"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    messages.rec.clear();
    load("edited", c.from);
    QString obstacle, missing;
    QByteArray kept;
    if (c.obstacle) {
      obstacle = folder.tmp.path() + QLatin1String(c.obstacle);
      ASSERT_TRUE(QDir().mkpath(obstacle));
      writeFile(obstacle + QStringLiteral("/x"), "x");  // not removable as a file
    }
    if (c.missing) {
      missing = folder.base() + QLatin1String(c.missing);
      kept = readFile(missing);
      QFile::remove(missing);
    }
    answer(1, false);
    EXPECT_THROW(UpgradeFlatStore(), fs::IoError);
    if (c.missing) writeFile(missing, kept);
    expectStore("edited", c.from);
    QStringList left = leftovers();
    left.removeAll(obstacle);
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(' '));
    if (!obstacle.isEmpty()) QDir(obstacle).removeRecursively();
    messages.rec.clear();
    answer(1, true);
    if (c.from == 20150430)
      UpgradeFlatStore();
    else
      EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
    expectStore("edited", kVersions[std::find(std::begin(kVersions), std::end(kVersions), c.from) - kVersions + 1]);
  }
}

// The program stopped in the middle of the rotation of step 30: three files
// are in place, one between its two moves, the rest still waiting as .new.
TEST_F(Upgrade, AStepStoppedDuringItsRotationIsFinishedNotConvertedAgain) {
  load("edited", 20150430);
  const QString src = chainDir("edited", 20150430), dst = chainDir("edited", 20150506);
  const QStringList files = {"pt_a",    "pt_arh", "nt_a",     "vt_a", "at_a",    "wt_a", "wt_norm", "wz_a",
                             "wz_norm", "balans", "balansft", "nz_a", "nz_food", "pz_a", "pz_arh",  "az_a"};
  for (int k = 0; k < files.size(); ++k) {
    const QString dat = folder.base() + "/dat/" + files[k] + ".dat", rel = "/dat/" + files[k] + ".dat";
    if (k < 4) writeFile(temp() + '/' + files[k] + ".old", readFile(src + rel));
    if (k < 3)
      writeFile(dat, readFile(dst + rel));
    else
      writeFile(folder.base() + "/dat/" + files[k] + ".new", readFile(dst + rel));
    if (k == 3) QFile::remove(dat);
  }
  writeFile(folder.base() + "/dat/version.new", "20150506\r\n");
  answer(1, false);
  UpgradeFlatStore();
  expectStore("edited", 20150506);
  EXPECT_TRUE(leftovers().isEmpty()) << qPrintable(leftovers().join(' '));
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(readFile(temp() + '/' + files[k] + ".old"), readFile(src + "/dat/" + files[k] + ".dat"));
}

// New files without the staged version were not all written: the step
// converts anew over them.
TEST_F(Upgrade, NewFilesOfAnUnfinishedWriteAreConvertedAnew) {
  load("edited", 20130328);
  writeFile(folder.base() + "/dat/pt_a.new", "half a record");
  answer(1, true);
  EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
  expectStore("edited", 20130603);
  EXPECT_TRUE(leftovers().isEmpty());
}

// The disk space of each new file seen as its first records are written.
QString g_spaceFolder;
std::map<QString, long long> g_spaceAtFirstWrite;
void noteSpaceOfEmptyNewFiles() {
  for (const QFileInfo& f : QDir(g_spaceFolder).entryInfoList({QStringLiteral("*.new")}, QDir::Files)) {
    struct stat st;
    if (f.size() != 0 || g_spaceAtFirstWrite.count(f.fileName()) ||
        ::stat(QFile::encodeName(f.filePath()).constData(), &st) != 0)
      continue;
    g_spaceAtFirstWrite[f.fileName()] = static_cast<long long>(st.st_blocks) * 512;
  }
}

// A new file takes the space of all its records before its first write
// (space found page by page as the file grows costs the system several
// times more a page), and keeps the length of what is written.
TEST_F(Upgrade, ANewFileTakesItsWholeSpaceBeforeItsFirstWrite) {
  {
    const QString probe = folder.base() + QStringLiteral("/dat/probe");
    const int fd = ::open(QFile::encodeName(probe).constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const bool can = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 1 << 20) == 0;
    ::close(fd);
    QFile::remove(probe);
    if (!can) GTEST_SKIP() << "the file system takes no space ahead";
  }
  load("edited", 20081029);  // lines 1193 -> 1214, goods cards 914 -> 935
  const qint64 lines = QFileInfo(folder.base() + "/dat/nt_a.dat").size() / 1193;
  const qint64 cards = QFileInfo(folder.base() + "/dat/baza.dat").size() / 914;
  ASSERT_GT(lines, 0);
  ASSERT_GT(cards, 0);
  g_spaceFolder = folder.base() + QStringLiteral("/dat");
  g_spaceAtFirstWrite.clear();
  fs::setWriteStepHook(&noteSpaceOfEmptyNewFiles);
  answer(1, true);
  EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
  fs::setWriteStepHook(nullptr);
  ASSERT_TRUE(g_spaceAtFirstWrite.count("nt_a.new"));
  ASSERT_TRUE(g_spaceAtFirstWrite.count("baza.new"));
  EXPECT_GE(g_spaceAtFirstWrite["nt_a.new"], lines * 1214);
  EXPECT_GE(g_spaceAtFirstWrite["baza.new"], cards * 935);
  expectStore("edited", 20081113, QDir(chainDir("edited", 20081113) + "-made").exists());
}

// What a power cut finds after a step, and what the step waits for: each
// new file's bytes go to disk as they are written and are synced before
// the staged version names them done; the staged version's entry is on
// disk before the first file is rotated; every rotated entry, in both its
// folders, before the version that records the step. Each folder is synced
// once for the whole rotation: a sync a move made the step wait for a
// journal commit per file.
TEST_F(Upgrade, AStepPutsItsFilesOnDiskBeforeItsVersionWithOneSyncAFolder) {
  load("edited", 20081029);  // eleven files rotated
  answer(1, true);
  std::vector<test::SyncCall> calls;
  {
    test::SyncCalls rec(folder.tmp.path());
    EXPECT_THROW(UpgradeFlatStore(), StoreUpgradeDeclined);
    calls = rec.calls();
  }
  expectStore("edited", 20081113, QDir(chainDir("edited", 20081113) + "-made").exists());
  const QString dat = QFileInfo(folder.base() + "/dat").canonicalFilePath();
  const QString tmp = QFileInfo(temp()).canonicalFilePath();
  auto at = [&](test::SyncCall::Kind kind, const QString& path, const QString& to = {}) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].kind == kind && calls[i].path == path && (to.isEmpty() || calls[i].to == to)) return int(i);
    return -1;
  };
  const int staged = at(test::SyncCall::Rename, dat + "/version.new.tmp", dat + "/version.new");
  const int committed = at(test::SyncCall::Rename, dat + "/version.new", dat + "/version.dat");
  ASSERT_GE(staged, 0);
  ASSERT_GT(committed, staged);
  int firstRotation = -1, lastRotation = -1, rotated = 0;
  QStringList newFiles;
  for (int i = 0; i < int(calls.size()); ++i) {
    const test::SyncCall& c = calls[size_t(i)];
    if (c.kind != test::SyncCall::Rename || i == committed) continue;
    const bool intoPlace = c.path.endsWith(".new") && c.to.endsWith(".dat"), aside = c.to.endsWith(".old");
    if (!intoPlace && !aside) continue;
    if (firstRotation < 0) firstRotation = i;
    lastRotation = i;
    if (intoPlace) {
      ++rotated;
      newFiles << QFileInfo(c.path).fileName();
    }
  }
  EXPECT_EQ(rotated, 11);
  ASSERT_GT(firstRotation, staged);
  auto folderSyncsBetween = [&](const QString& folderPath, int from, int to) {
    int n = 0;
    for (int i = from + 1; i < to; ++i)
      n += calls[size_t(i)].kind == test::SyncCall::FolderSync && calls[size_t(i)].path == folderPath;
    return n;
  };
  EXPECT_EQ(folderSyncsBetween(dat, staged, firstRotation), 1);
  EXPECT_EQ(folderSyncsBetween(dat, lastRotation, committed), 1);
  EXPECT_EQ(folderSyncsBetween(tmp, lastRotation, committed), 1);
  EXPECT_EQ(folderSyncsBetween(dat, firstRotation, lastRotation), 0);
  EXPECT_EQ(folderSyncsBetween(tmp, firstRotation, lastRotation), 0);
  // Each new file: its bytes started on their way to disk as written, all
  // of them, then synced, before the version is staged.
  for (const QString& name : newFiles) {
    SCOPED_TRACE(qPrintable(name));
    const QString path = dat + '/' + name;
    const int synced = at(test::SyncCall::FileSync, path);
    ASSERT_GE(synced, 0);
    EXPECT_LT(synced, staged);
    long long started = 0;
    for (int i = 0; i < synced; ++i)
      if (calls[size_t(i)].kind == test::SyncCall::Writeback && calls[size_t(i)].path == path)
        started += calls[size_t(i)].bytes;
    EXPECT_EQ(started, QFileInfo(dat + '/' + QFileInfo(name).completeBaseName() + ".dat").size());
  }
}

// Another workstation: a forked process that holds the read lock until told
// to let it go.
class Reader {
 public:
  Reader() {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      FlatStoreFileLock lock;
      char c = lock.TryReadLock() ? '1' : '0';
      (void)!::write(up[1], &c, 1);
      (void)!::read(down[0], &c, 1);
      lock.unlock();
      c = 'u';
      (void)!::write(up[1], &c, 1);
      ::_exit(0);
    }
    in_ = up[0];
    out_ = down[1];
    char c = 0;
    held_ = ::read(in_, &c, 1) == 1 && c == '1';
  }
  bool held() const { return held_; }
  void release() {
    if (pid_ <= 0) return;
    char c = 'r';
    (void)!::write(out_, &c, 1);
    (void)!::read(in_, &c, 1);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~Reader() {
    release();
    ::close(in_);
    ::close(out_);
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool held_ = false;
};

class ReleasingWait : public FlatLockWaitUi {
 public:
  std::function<void(int)> beforeTick;
  int ticks = 0;
  bool wait(FlatLockWait& w) override {
    w.start();
    for (ticks = 0; ticks < 10; ++ticks) {
      if (beforeTick) beforeTick(ticks);
      if (w.tick()) return true;
    }
    return false;
  }
};

struct UpgradeLocked : Upgrade {
  FlatStoreFileLock lock;
  ReleasingWait wait;
  void SetUp() override {
    globals().FlagNetWork = true;
    lock.setWaitUi(&wait);
    setFlatStoreLockBackend(&lock);
  }
  void TearDown() override { setFlatStoreLockBackend(nullptr); }
};

TEST_F(UpgradeLocked, TheStepsWaitForAnotherWorkstationsReadLock) {
  load("main", 20150430);
  Reader other;
  ASSERT_TRUE(other.held());
  bool untouchedWhileHeld = false;
  wait.beforeTick = [&](int tick) {
    if (tick == 0) untouchedWhileHeld = ReadFormatVersion() == 20150430 && leftovers().isEmpty();
    if (tick == 2) other.release();
  };
  answer(1, false);
  UpgradeFlatStore();
  EXPECT_TRUE(untouchedWhileHeld);
  EXPECT_GE(wait.ticks, 2);
  expectStore("main", 20150506);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

// The other workstation converted the store while this one waited for the
// lock: the step is not run a second time over the new files.
TEST_F(UpgradeLocked, AStepDoneByAnotherWorkstationMeanwhileIsNotRunAgain) {
  load("main", 20150430);
  Reader other;
  ASSERT_TRUE(other.held());
  wait.beforeTick = [&](int tick) {
    if (tick != 1) return;
    load("main", 20150506);
    other.release();
  };
  answer(1, false);
  UpgradeFlatStore();
  expectStore("main", 20150506);
  EXPECT_EQ(messages.rec.journal.size(), 1);
}

}  // namespace

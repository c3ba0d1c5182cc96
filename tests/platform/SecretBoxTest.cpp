// The secret box: values sealed and opened with the user's and the
// installation's keys, the errors of another key, a damaged value and a
// damaged key, and the installation key made by several processes at once.
// The other processes are this test program again, run with the disabled
// case DISABLED_SecretKeyMaker.Seals: it is only the child side of the
// tests here and does nothing alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <string>

#include "support/ChildOutput.h"
#include "platform/sys/SecretBox.h"

using namespace lmw;
using sys::SecretBox;
using sys::SecretError;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

mode_t modeOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 0777;
}

// The text of the error a call raises; empty when it raised none.
template <class F>
QString errorOf(F&& f) {
  try {
    f();
  } catch (const SecretError& e) {
    return e.text();
  }
  return {};
}

class SecretBoxTest : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  QByteArray oldConfig;
  QString common;
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    oldConfig = qgetenv("XDG_CONFIG_HOME");
    useConfig("user1");
    common = tmp.filePath("COMMON");
    QDir().mkpath(common);
  }
  void TearDown() override {
    if (oldConfig.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", oldConfig);
  }
  void useConfig(const QString& name) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.filePath(name))); }
};

}  // namespace

TEST_F(SecretBoxTest, PlainValuesPassAndSealedOnesComeBack) {
  const SecretBox box = SecretBox::forInstallation(common);
  // Unmarked text is taken as it stands, whatever it looks like.
  for (const char* plain : {"s3cret", "", "lmwsec1", "LMWSEC1:abc", " lmwsec1:x", "пароль", "a=b;c"})
    EXPECT_EQ(box.open(QString::fromUtf8(plain)), QString::fromUtf8(plain)) << plain;
  EXPECT_FALSE(QFileInfo::exists(box.keyPath())) << "opening plain text needs no key";

  const QString values[] = {"s3cret", QStringLiteral("пароль с пробелом"), "a:b=c;#[x]", QString(300, QChar(0x451)),
                            "x"};
  for (const QString& v : values) {
    const QString sealed = box.seal(v);
    EXPECT_TRUE(SecretBox::isSealed(sealed)) << sealed.toStdString();
    EXPECT_TRUE(sealed.startsWith("lmwsec1:"));
    // A letter or two may stand in base64 by chance.
    if (v.size() > 3) {
      EXPECT_FALSE(sealed.contains(v));
    }
    for (QChar c : sealed) EXPECT_LT(c.unicode(), 128) << "a settings file stores it as it is";
    EXPECT_EQ(box.open(sealed), v);
    EXPECT_NE(box.seal(v), sealed) << "each seal takes a new nonce";
  }
  EXPECT_EQ(box.seal(QString()), QString()) << "no password stays no password";
  EXPECT_EQ(readAll(box.keyPath()).size(), 32);
  EXPECT_EQ(modeOf(box.keyPath()) & 0022, 0u);
  EXPECT_FALSE(QFileInfo::exists(box.keyPath() + ".tmp"));
  // Another box over the same folder (another workstation) opens it.
  EXPECT_EQ(SecretBox::forInstallation(common).open(box.seal("s3cret")), "s3cret");
}

TEST_F(SecretBoxTest, TheUsersKeyIsTheUsersAlone) {
  const SecretBox mine = SecretBox::forUser();
  EXPECT_EQ(mine.keyPath(), tmp.filePath("user1/lmw/secret.key"));
  const QString sealed = mine.seal(QStringLiteral("облако"));
  EXPECT_TRUE(sealed.startsWith("lmwusr1:"));
  EXPECT_EQ(mine.open(sealed), QStringLiteral("облако"));
  EXPECT_EQ(modeOf(mine.keyPath()), 0600u);

  useConfig("user2");  // another user, with a key of their own
  const SecretBox theirs = SecretBox::forUser();
  EXPECT_EQ(theirs.open(theirs.seal("x")), "x");
  const QString err = errorOf([&] { theirs.open(sealed); });
  EXPECT_TRUE(err.contains("другим ключом")) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("облако")));

  // A value of one key is never taken for the other's.
  EXPECT_FALSE(errorOf([&] { SecretBox::forInstallation(common).open(sealed); }).isEmpty());
}

TEST_F(SecretBoxTest, AnotherKeyAndDamageAreToldApart) {
  const SecretBox box = SecretBox::forInstallation(common);
  const QString good = box.seal("s3cret");
  QDir().mkpath(tmp.filePath("OTHER"));
  const QString foreign = SecretBox::forInstallation(tmp.filePath("OTHER")).seal("s3cret");
  const QString body = good.mid(8);
  QString flipped = good;
  flipped[good.size() - 6] = flipped[good.size() - 6] == 'A' ? 'B' : 'A';
  QString idFlipped = good;
  idFlipped[9] = idFlipped[9] == 'A' ? 'B' : 'A';
  const struct {
    const char* what;
    QString stored;
    const char* error;
  } cases[] = {
      {"sealed under another installation", foreign, "другим ключом"},
      {"the key's mark damaged", idFlipped, "другим ключом"},
      {"a character of the text changed", flipped, "повреждено"},
      {"cut short", good.left(30), "повреждено"},
      {"the tag cut off", good.left(good.size() - 8), "повреждено"},
      {"the mark alone", "lmwsec1:", "повреждено"},
      {"not base64", "lmwsec1:" + body.left(10) + "*!" + body.mid(12), "повреждено"},
      {"the other box's mark", "lmwusr1:" + body, "ключом пользователя"},
  };
  for (const auto& c : cases) {
    const QString err = errorOf([&] { box.open(c.stored); });
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.error))) << c.what << ": " << err.toStdString();
    EXPECT_FALSE(err.contains("s3cret")) << c.what;
  }
  EXPECT_EQ(box.open(good), "s3cret") << "the failures left the key alone";
}

TEST_F(SecretBoxTest, AMissingOrDamagedKeyIsReportedAndNeverReplaced) {
  const SecretBox box = SecretBox::forInstallation(common);
  const QString sealed = box.seal("s3cret");
  ASSERT_TRUE(QFile::remove(box.keyPath()));
  EXPECT_TRUE(errorOf([&] { box.open(sealed); }).contains("Нет файла ключа"));
  EXPECT_FALSE(QFileInfo::exists(box.keyPath())) << "opening never makes a key";

  writeAll(box.keyPath(), "short");
  for (const QString& err : {errorOf([&] { box.open(sealed); }), errorOf([&] { box.seal("new"); })})
    EXPECT_TRUE(err.contains("повреждён")) << err.toStdString();
  EXPECT_EQ(readAll(box.keyPath()), "short");

  const SecretBox nowhere = SecretBox::forInstallation(tmp.filePath("NO_COMMON"));
  EXPECT_TRUE(errorOf([&] { nowhere.seal("x"); }).contains("Нет папки"));
}

namespace {

// One of the other processes, told the folder in the environment.
QProcess* startMaker(const QString& dir) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_SECRET_DIR", dir);
  p->setProcessEnvironment(env);
  p->start(QCoreApplication::applicationFilePath(),
           {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_SecretKeyMaker.Seals"});
  return p;
}

// Reads a process's output until it holds the text.
bool outputHas(QProcess& p, QByteArray& seen, const QByteArray& text) {
  return test::waitForOutput(p, seen, text);
}

// The value a maker printed after "sealed ".
QString sealedBy(const QByteArray& out) {
  const qsizetype at = out.indexOf("sealed ");
  if (at < 0) return {};
  return QString::fromLatin1(out.mid(at + 7, out.indexOf('\n', at) - at - 7).trimmed());
}

// Whether /proc/locks shows a process waiting for a lock of the file.
bool someoneWaitsOn(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  const QByteArray inode = ":" + QByteArray::number(static_cast<qulonglong>(st.st_ino)) + " ";
  for (const QByteArray& line : readAll("/proc/locks").split('\n'))
    if (line.contains("->") && line.contains(inode)) return true;
  return false;
}

}  // namespace

TEST_F(SecretBoxTest, TwoProcessesMakingTheKeyAtOnceEndWithOneKey) {
  for (int round = 0; round < 4; ++round) {
    const QString dir = tmp.filePath(QStringLiteral("RACE%1").arg(round));
    QDir().mkpath(dir);
    std::unique_ptr<QProcess> a(startMaker(dir)), b(startMaker(dir));
    QByteArray outA, outB;
    ASSERT_TRUE(outputHas(*a, outA, "ready") && outputHas(*b, outB, "ready")) << outA.data() << outB.data();
    a->write("go\n");
    b->write("go\n");
    ASSERT_TRUE(a->waitForFinished(30000) && b->waitForFinished(30000));
    outA += a->readAll();
    outB += b->readAll();
    ASSERT_EQ(a->exitCode(), 0) << outA.data();
    ASSERT_EQ(b->exitCode(), 0) << outB.data();
    // Both sealed with the one key now on disk, so each opens the other's.
    const SecretBox box = SecretBox::forInstallation(dir);
    EXPECT_EQ(box.open(sealedBy(outA)), "from A or B") << outA.data();
    EXPECT_EQ(box.open(sealedBy(outB)), "from A or B") << outB.data();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{"secret.key", "secret.key.lock"}));
  }
}

// A process that finds no key waits while another holds the lock, and then
// takes the key that one wrote instead of writing its own over it.
TEST_F(SecretBoxTest, AProcessWaitingForTheLockTakesTheKeyWrittenMeanwhile) {
  const QString key = QDir(common).filePath("secret.key");
  int lock = ::open(QFile::encodeName(key + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(lock, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(lock, F_OFD_SETLK, &fl), 0);

  std::unique_ptr<QProcess> maker(startMaker(common));
  QByteArray out;
  ASSERT_TRUE(outputHas(*maker, out, "ready")) << out.data();
  maker->write("go\n");
  bool waiting = false;
  for (QDeadlineTimer d(30000); !waiting && !d.hasExpired() && maker->state() == QProcess::Running;) {
    waiting = someoneWaitsOn(key + ".lock");
    if (!waiting) maker->waitForFinished(20);
  }
  ASSERT_TRUE(waiting) << out.data() << maker->readAll().data();
  const QByteArray mine(32, '\x5a');
  writeAll(key, mine);
  ::close(lock);  // lets the maker through

  ASSERT_TRUE(maker->waitForFinished(30000));
  out += maker->readAll();
  ASSERT_EQ(maker->exitCode(), 0) << out.data();
  EXPECT_EQ(readAll(key), mine);
  EXPECT_EQ(SecretBox::forInstallation(common).open(sealedBy(out)), "from A or B");
}

// The child side of the two tests above: waits for "go", seals under the
// installation key of the folder it was given, prints the sealed value.
TEST(DISABLED_SecretKeyMaker, Seals) {
  const QString dir = qEnvironmentVariable("LMW_SECRET_DIR");
  ASSERT_FALSE(dir.isEmpty());
  std::cout << "ready" << std::endl;
  std::string line;
  ASSERT_TRUE(std::getline(std::cin, line));
  const QString sealed = SecretBox::forInstallation(dir).seal("from A or B");
  std::cout << "sealed " << sealed.toStdString() << std::endl;
}

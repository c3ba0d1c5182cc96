/*
 * Drives UpdateProg over a program folder and a data folder whose NewProg subfolder holds the
 * offered program, its version and its signature. Each test prepares these files, makes one call
 * and checks the outcome together with what it left behind: the program, its version and backup,
 * the log, the messages and the launcher's journal. An offer is installed only if its version
 * differs and its signature matches the configured key.
 */
#include "shell/start/UpdateProg.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/proc/Launcher.h"
#include "support/AppQuit.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;
using lmw::test::readFile;
using lmw::test::writeFile;

namespace {

// A throwaway Ed25519 key pair: the public key as the setting holds it and a
// signer.
struct Signer {
  // Must start as null: EVP_PKEY_keygen allocates a new key only then, and otherwise writes into
  // the one pointed to. The Signer owns it and frees it once, so it is used in place and not
  // copied.
  EVP_PKEY* key = nullptr;
  Signer() {
    EVP_PKEY_CTX* c = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(c);
    EVP_PKEY_keygen(c, &key);
    EVP_PKEY_CTX_free(c);
  }
  ~Signer() { EVP_PKEY_free(key); }
  QString publicKey() const {
    unsigned char raw[32];
    // Goes in as the size of the buffer and comes back as the length written, 32 for an Ed25519
    // public key.
    size_t n = sizeof raw;
    EVP_PKEY_get_raw_public_key(key, raw, &n);
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(raw), 32).toBase64());
  }
  QByteArray sign(const QByteArray& data) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest argument is null because Ed25519 does its own hashing. For the same reason the
    // data is signed in one call, not fed in parts.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    unsigned char sig[64];
    size_t n = sizeof sig;
    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    EVP_MD_CTX_free(ctx);
    return QByteArray(reinterpret_cast<char*>(sig), 64);
  }
};

// Members are constructed from top to bottom, so the scopes for globals, message boxes and the
// launcher are in place before the constructor body changes DirBase or a test calls UpdateProg.
struct UpdateFolders {
  test::ScopedQuitTakenBack quitBack;  // a restart ends the program
  QTemporaryDir tmp;
  ScopedGlobals g;
  ScopedRecordingPresenter boxes;
  proc::ScopedJournalLauncher launcher;
  QString prog, data;
  UpdateFolders() {
    prog = tmp.path() + "/prog";
    data = tmp.path() + "/data";
    QDir().mkpath(prog);
    QDir().mkpath(data + "/NewProg");
    globals().DirBase = data;
    writeFile(exe(), "old program");
  }
  // The backup and the temporary copy take their names from this path, as lmw.old and lmw.new
  // beside it.
  QString exe() const { return prog + "/lmw"; }
  // A null sig writes no lmw.sig at all, which is a different case from an empty signature file.
  void offer(const QByteArray& program, const QByteArray& version, const QByteArray* sig = nullptr) {
    writeFile(data + "/NewProg/lmw", program);
    writeFile(data + "/NewProg/ver.txt", version);
    if (sig) writeFile(data + "/NewProg/lmw.sig", *sig);
  }
  QStringList log() const {
    QString s = cp::fromCp1251(readFile(prog + "/update.log"));
    QStringList l = s.split("\r\n");
    // Every line ends with CR LF, so splitting leaves an empty piece after the last one. It is
    // dropped so that log().last() is the last real line.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
  }
};

}  // namespace

TEST(UpdateProg, EqualVersionsOnlyLogBoth) {
  UpdateFolders f;
  writeFile(f.prog + "/ver.txt", "41");
  // The line break after 41 does not count in the comparison. No signature is offered either, and
  // the outcome is still UpToDate: equal versions end the check before a signature matters.
  f.offer("new program", "41\r\n");
  EXPECT_EQ(UpdateProg({f.exe(), Signer().publicKey()}), UpdateOutcome::UpToDate);
  EXPECT_EQ(f.log(), (QStringList{f.prog, "Проверка обновлений", "Обнаружена программа для обновления",
                                  "Новая версия 41", "Старая версия 41"}));
  EXPECT_EQ(readFile(f.exe()), "old program");
  EXPECT_TRUE(f.launcher.journal.journal.isEmpty());
}

TEST(UpdateProg, MissingVersionFileIsCreatedAndASignedProgramInstalledAndRestarted) {
  UpdateFolders f;
  Signer s;
  const QByteArray sig = s.sign("new program");
  f.offer("new program", "42", &sig);
  // An older backup is already there, so the check below shows that it is replaced by the program
  // being updated and does not block the update.
  writeFile(f.exe() + ".old", "older backup");
  EXPECT_EQ(UpdateProg({f.exe(), s.publicKey()}), UpdateOutcome::Restarted);
  EXPECT_EQ(f.log(), (QStringList{f.prog, "Проверка обновлений", "Создание файла " + f.prog + "/ver.txt",
                                  "Обнаружена программа для обновления", "Новая версия 42", "Старая версия 0",
                                  "Требуется обновить программу", "Сделана резервная копия", "Программа обновлена"}));
  EXPECT_EQ(readFile(f.exe()), "new program");
  EXPECT_EQ(readFile(f.exe() + ".old"), "old program");
  // The file was first created for version 0. It takes the offered version once the program is
  // installed, so the next start finds the two equal.
  EXPECT_EQ(readFile(f.prog + "/ver.txt"), "42");
  // The offered copy was written as plain data, so the right to execute has to come from the
  // installation.
  EXPECT_TRUE(QFileInfo(f.exe()).isExecutable());
  EXPECT_FALSE(QFileInfo::exists(f.exe() + ".new"));
  ASSERT_EQ(f.launcher.journal.journal.size(), 1);
  EXPECT_EQ(f.launcher.journal.journal[0].kind, "restart");
  EXPECT_EQ(f.launcher.journal.journal[0].path, f.exe());
  EXPECT_TRUE(f.launcher.journal.journal[0].args.isEmpty());
}

TEST(UpdateProg, OnlyTheProgramPresentLogsWhatIsMissing) {
  UpdateFolders f;
  writeFile(f.data + "/NewProg/lmw", "x");
  EXPECT_EQ(UpdateProg({f.exe(), {}}), UpdateOutcome::NoUpdate);
  // TRUE stands for the program, which is there, and FALSE for ver.txt, which is not. Both are
  // needed before versions are compared.
  EXPECT_EQ(f.log(), (QStringList{"Нет программы для обновления " + f.data + "/NewProg", "TRUE", "FALSE"}));
}

TEST(UpdateProg, WithoutKeyOrWithABadSignatureTheProgramIsRefused) {
  Signer s, other;
  struct Case {
    const char* name;
    QString key;
    QByteArray sig;
    // Tells a missing signature file from one that is present, as an empty sig alone could not.
    bool writeSig;
  } cases[] = {
      {"no key", {}, s.sign("new program"), true},
      {"no signature file", s.publicKey(), {}, false},
      {"signed by another key", s.publicKey(), other.sign("new program"), true},
      {"signature of other bytes", s.publicKey(), s.sign("new programme"), true},
      {"garbage key", "not a key", s.sign("new program"), true},
  };
  for (const Case& c : cases) {
    // New folders, message journal and launcher for each case, so the counts below belong to that
    // case alone.
    UpdateFolders f;
    // Version 1 against the offered 2 makes an update due, so the refusal can only come from the
    // key or the signature.
    writeFile(f.prog + "/ver.txt", "1");
    f.offer("new program", "2", c.writeSig ? &c.sig : nullptr);
    EXPECT_EQ(UpdateProg({f.exe(), c.key}), UpdateOutcome::Refused) << c.name;
    EXPECT_EQ(readFile(f.exe()), "old program") << c.name;
    EXPECT_EQ(readFile(f.prog + "/ver.txt"), "1") << c.name;
    // No backup exists because the refusal comes before the first change to the program folder.
    EXPECT_FALSE(QFileInfo::exists(f.exe() + ".old")) << c.name;
    EXPECT_TRUE(f.launcher.journal.journal.isEmpty()) << c.name;
    ASSERT_EQ(f.boxes.rec.journal.size(), 1) << c.name;
    EXPECT_TRUE(f.boxes.rec.journal[0].text.startsWith("Обновление отклонено")) << c.name;
    EXPECT_TRUE(f.log().last().startsWith("Обновление отклонено")) << c.name;
  }
}

TEST(UpdateProg, FailedCopyKeepsTheOldProgram) {
  UpdateFolders f;
  Signer s;
  const QByteArray sig = s.sign("new program");
  f.offer("new program", "5", &sig);
  writeFile(f.prog + "/ver.txt", "4");
  // A folder in the place of lmw.new makes the copy fail after the signature has been accepted.
  QDir().mkpath(f.exe() + ".new");  // the temporary name cannot be written
  EXPECT_EQ(UpdateProg({f.exe(), s.publicKey()}), UpdateOutcome::Failed);
  EXPECT_EQ(readFile(f.exe()), "old program");
  // The version stays at 4, so it still differs from the offered 5 at the next check.
  EXPECT_EQ(readFile(f.prog + "/ver.txt"), "4");
  EXPECT_TRUE(f.launcher.journal.journal.isEmpty());
}

TEST(UpdateProg, ReadOnlyMediaDoesNothing) {
  UpdateFolders f;
  globals().FlagCD = true;
  f.offer("new program", "9");
  EXPECT_EQ(UpdateProg({f.exe(), {}}), UpdateOutcome::Skipped);
  // The check for read-only media comes before the log is opened, so not even update.log is
  // written.
  EXPECT_FALSE(QFileInfo::exists(f.prog + "/update.log"));
}

TEST(UpdateProg, SignatureCheckTakesTheRawOrTheDerKey) {
  Signer s;
  const QByteArray sig = s.sign("abc");
  // The DER form is 12 header bytes followed by the 32 raw ones, 44 in all. In the setting both
  // forms are base64 text, so the decoded length differs while the key is the same.
  const QByteArray der = QByteArray::fromHex("302a300506032b6570032100") + QByteArray::fromBase64(s.publicKey().toLatin1());
  EXPECT_TRUE(VerifyEd25519("abc", sig, s.publicKey()));
  EXPECT_TRUE(VerifyEd25519("abc", sig, QString::fromLatin1(der.toBase64())));
  EXPECT_FALSE(VerifyEd25519("abd", sig, s.publicKey()));
  // One byte short of the 64 that an Ed25519 signature has: it is refused, not padded.
  EXPECT_FALSE(VerifyEd25519("abc", sig.left(63), s.publicKey()));
}

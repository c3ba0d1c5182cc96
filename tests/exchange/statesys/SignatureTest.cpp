// The marking operator's key window and the signature window: their menu
// rows, the settings file with its sealed PIN, the key fetched over checked
// HTTPS from a loopback server, and the certificate listing, once with a
// scripted provider and once with the real one over a folder of throwaway
// certificates.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/statesys/marking/Signature.h"
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "exchange/statesys/ui/FormSignature.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sign/OpenSslProvider.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "support/Certificates.h"
#include "support/StoreFixture.h"

namespace lmw::test {
namespace {

// Stands in for a real signing provider: openStore hands back whatever the test put in store, and
// signCadesBes notes each call as "content|thumbprint|PIN" and succeeds with the fixed text
// "MIIsig". The journal lets a test prove which certificate and PIN were picked, and also that
// nothing was signed.
class ScriptedSigner : public sign::Provider {
 public:
  sign::StoreResult openStore(int) override { return store; }
  sign::SignResult signCadesBes(const QByteArray& content, const sign::CertInfo& c, const QString& pin) override {
    calls << QString::fromUtf8(content) + '|' + c.thumbprint + '|' + pin;
    return {sign::Status::Ok, QStringLiteral("MIIsig"), {}};
  }
  sign::StoreResult store{sign::Status::Ok, {}, {}, QStringLiteral("My")};
  QStringList calls;
};

// Installs a provider for one scope and resets it to null at the end. It does not own the
// provider, so declare it after the signer: locals are destroyed in reverse order, and the pointer
// is then cleared before the signer goes.
struct UseSigner {
  explicit UseSigner(sign::Provider* p) { sign::setProvider(p); }
  ~UseSigner() { sign::setProvider(nullptr); }
};

// Gives each test its own configuration folder and records message boxes, so that errors can be
// counted afterwards. Windows are either opened through the menu or constructed directly.
class Signature : public ::testing::Test {
 protected:
  StoreFolder folder;
  QTemporaryDir tmp;
  ScopedRecordingPresenter boxes;
  // Read when the fixture is constructed, before SetUp overwrites the variable.
  QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  void SetUp() override {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.filePath("config")));
    registerStateSysWindows(shell::windowRegistry());
  }
  void TearDown() override {
    // The signature window keeps its PIN in this section; left there, it could turn up in the
    // window of a later test.
    WorkstationIni().eraseSection("CriptoPro");
    // A null array means the variable was not set at all, which differs from set but empty, so it
    // is removed rather than set to an empty value.
    if (oldConfig.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", oldConfig);
  }
  // Opens a window by the route a user's click takes: an action named after the item is put into
  // the menu and clicked, and the show hook catches the window instead of displaying it. Returns
  // null if nothing was shown or the window is of another type. The caller owns the result.
  template <class W>
  W* openFromMenu(const char* item) {
    QWidget mainWin;
    // QPointer turns null if a window is deleted during the click, so the cast below never sees a
    // dangling pointer.
    std::vector<QPointer<QObject>> shown;
    shell::MenuHooks h;
    // Grants every right asked for, so the outcome does not depend on a user's permissions.
    h.right = [](int) { return true; };
    h.show = [&](QObject* x, bool) { shown.push_back(x); };
    shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
    auto* a = new QAction(QStringLiteral("item"), &mainWin);
    a->setObjectName(QLatin1String(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    EXPECT_FALSE(shown.empty());
    W* w = shown.empty() ? nullptr : qobject_cast<W*>(shown.back().data());
    if (w) w->setParent(nullptr);  // outlives this main window
    return w;
  }
  QString znakIni() const { return globals().DirCommon + "/Znak.ini"; }
  // Texts of the error boxes alone, in the order they appeared. They add up over the whole test
  // until boxes.rec is cleared.
  QStringList errors() const {
    QStringList out;
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.icon == MsgIcon::Error) out << r.text;
    return out;
  }
  // Does nothing unless LMW_SHOTS names a folder; then the window is shown and its picture saved
  // there.
  void shot(QWidget* w, const char* name) {
    if (const QByteArray f = qgetenv("LMW_SHOTS"); !f.isEmpty()) {
      w->show();
      w->grab().save(QString::fromLocal8Bit(f) + '/' + name);
    }
  }
};

TEST_F(Signature, TheKeyWindowSavesItsSettingsWithThePinSealed) {
  std::unique_ptr<TFormZnak> w(openFromMenu<TFormZnak>("MenuZnak"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Работа с системой \"Честный знак\""));
  EXPECT_TRUE(w->EdServer->text().isEmpty());
  EXPECT_TRUE(w->EdSertNum->text().isEmpty());
  EXPECT_TRUE(w->EdPas->text().isEmpty());
  EXPECT_EQ(w->EdPas->echoMode(), QLineEdit::Password);
  // Merely opening the window must not create the settings file.
  EXPECT_FALSE(QFile::exists(znakIni()));
  // The spaces around the server and the serial number are deliberate: the saved values are
  // expected without them.
  w->EdServer->setText("  znak.local ");
  w->EdSertNum->setText(" 7C00AB ");
  w->EdPas->setText("1234");
  w->ButSave->click();
  const ini::IniFile ini(znakIni());
  EXPECT_EQ(ini.readString("Znak", "Server", "?"), "znak.local");
  EXPECT_EQ(ini.readString("Znak", "SertNum", "?"), "7C00AB");
  const QString pas = ini.readString("Znak", "Pas", "");
  EXPECT_TRUE(sys::SecretBox::isSealed(pas)) << pas.toStdString();
  QFile f(znakIni());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Searches the raw bytes of the whole file, so the PIN may not appear in clear under some other
  // key either.
  EXPECT_FALSE(f.readAll().contains("1234"));
  shot(w.get(), "znak.png");

  // Reopened it shows what was saved; a plain PIN written by hand still reads.
  ini::IniFile(znakIni()).writeString("Znak", "Pas", "4321");
  TFormZnak again;
  EXPECT_EQ(again.EdSertNum->text(), "7C00AB");
  EXPECT_EQ(again.EdPas->text(), "4321");
  EXPECT_EQ(again.EdHost->text(), marking::ZnakSettings::defaultHost());
  EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(Signature, TheKeyIsFetchedOverCheckedHttpsAndStoredAsItCame) {
  makeSelfSigned(tmp.path(), "srv", "/CN=127.0.0.1", "", 2, {"-addext", "subjectAltName=IP:127.0.0.1"});
  // Replies are used up in order, one per request: the first key, its replacement, then a server
  // failure.
  LoopbackHttp srv({{200, "{\"uuid\":\"u-1\",\"data\":\"ЖЖ\"}"}, {200, "second"}, {500, "down"}},
                   tmp.filePath("srv.crt"), tmp.filePath("srv.key"));
  ScriptedSigner signer;
  UseSigner use(&signer);
  sys::ScopedManualTime time;
  signer.store.certificates = {{"7C00AB", "S", "I", "THUMB", sys::clock().now().addDays(-1),
                                sys::clock().now().addDays(1), true}};
  TFormZnak w;
  w.EdSertNum->setText("7C00AB");
  w.EdPas->setText("1234");
  w.EdHost->setText(srv.host());
  // Not yet saved: the request uses the settings as saved last (none).
  w.ButSave->click();
  const QString auth = globals().DirTemp + "/auth.json";

  // A server nobody vouches for is refused before anything is stored.
  w.ButGetToken->click();
  EXPECT_FALSE(QFile::exists(auth));
  EXPECT_EQ(errors().size(), 1);
  EXPECT_TRUE(signer.calls.isEmpty());
  // Forgets the refused connection, so that the single error expected at the end is the one of
  // status 500.
  boxes.rec.clear();

  // The certificate is self-signed and therefore its own authority; naming it as the CA file makes
  // the same server acceptable.
  w.IdHTTPReq->setCaFile(tmp.filePath("srv.crt"));
  w.ButGetToken->click();
  ASSERT_EQ(srv.seen().size(), 1u);  // the refused handshake sent no request
  EXPECT_EQ(srv.seen()[0].method, "GET");
  EXPECT_EQ(srv.seen()[0].path, "/api/v3/true-api/auth/key");
  EXPECT_EQ(srv.seen()[0].accept, "text/html,application/xhtml+xml,application/xml;application/json,*/*");
  QFile f(auth);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("{\"uuid\":\"u-1\",\"data\":\"ЖЖ\"}"));
  f.close();
  // After the fetch the window makes a trial signature: serial 7C00AB leads to the certificate
  // THUMB, and the PIN is the one saved earlier.
  EXPECT_EQ(signer.calls, QStringList{QStringLiteral("Проба пера !|THUMB|1234")});
  EXPECT_EQ(w.MemoInfo->toPlainText(), "MIIsig");

  w.ButGetToken->click();  // the newer reply replaces the file
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "second");
  f.close();

  w.ButGetToken->click();  // an error status: the file stays, no signature
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "second");
  // One signature for each of the two successful fetches, none for the failed one.
  EXPECT_EQ(signer.calls.size(), 2);
  ASSERT_EQ(errors().size(), 1);
  EXPECT_TRUE(errors()[0].contains("500"));
  // The message has to name the status without giving away the PIN.
  EXPECT_FALSE(errors()[0].contains("1234"));
}

TEST_F(Signature, TheListingShowsTheStoreAndSignsWithTheChosenCertificate) {
  ScriptedSigner signer;
  UseSigner use(&signer);
  sys::ScopedManualTime time;
  const QDateTime now = sys::clock().now();
  // Validity is given in days from the held clock: -400 and -1 make a certificate that expired
  // yesterday.
  auto cert = [&](const char* serial, const char* thumb, int fromDays, int toDays, bool key) {
    return sign::CertInfo{serial, QStringLiteral("CN=") + thumb, "CN=УЦ", thumb, now.addDays(fromDays),
                          now.addDays(toDays), key};
  };
  // Three cards share serial 0A, but only "good" is valid today: "old" has ended and "new" starts
  // tomorrow. "good" also stands last, which decides the unticked case below.
  signer.store.certificates = {cert("0A", "old", -400, -1, true), cert("0A", "new", 1, 400, true),
                               cert("0B", "nokey", -10, 10, false), cert("0A", "good", -10, 10, true)};
  std::unique_ptr<TFormCriptoPro> w(openFromMenu<TFormCriptoPro>("MenuCriptoPro"));
  ASSERT_NE(w, nullptr);
  w->EdSerialNumber->setText("0A");
  w->EdPin->setText("123");
  w->CBoxAction->setChecked(true);
  w->ButListSert->click();
  const QStringList lines = w->MemoInfo->toPlainText().split('\n');
  const QString from = marking::CertDateText(now.addDays(-10)), to = marking::CertDateText(now.addDays(10));
  // The count covers the whole store, 4, although only two certificates are listed under it.
  const QStringList want = {"Имя хранилища: My", "Количество сертификатов: 4",
                            // the expired one and the one valid from tomorrow are left out
                            "----------", "Издатель сертификата: CN=УЦ", "Серийный номер: 0B", "Имя субъекта: CN=nokey",
                            "Отпечаток: nokey", "Дата, с которой сертификат действителен: " + from,
                            "Дата, до которой сертификат действителен: " + to, "PrivateKey: 0", "----------",
                            "Издатель сертификата: CN=УЦ", "Серийный номер: 0A", "Имя субъекта: CN=good",
                            "Отпечаток: good", "Дата, с которой сертификат действителен: " + from,
                            "Дата, до которой сертификат действителен: " + to, "PrivateKey: -1", "", "~~~~~~~~~~",
                            "Строка или тег для подписи: Some very significant message", "MIIsig"};
  EXPECT_EQ(lines, want);
  EXPECT_EQ(signer.calls, QStringList{"Some very significant message|good|123"});
  EXPECT_EQ(from, toQDateTime(fromQDateTime(now.addDays(-10))).toString("dd.MM.yy H:mm:ss")) << from.toStdString();

  // Unticked, every certificate is listed and the last one of the serial signs;
  // a second press appends to the memo.
  w->CBoxAction->setChecked(false);
  w->ButListSert->click();
  // Two rules remain from the first press and four come from the second; the closing line of
  // tildes is not counted.
  EXPECT_EQ(w->MemoInfo->toPlainText().count("----------"), 2 + 4);
  EXPECT_EQ(signer.calls.size(), 2);
  EXPECT_TRUE(signer.calls.last().contains("|good|"));

  // No certificate of the serial: the listing ends with the rule, unsigned.
  w->EdSerialNumber->setText("FF");
  w->ButListSert->click();
  EXPECT_TRUE(w->MemoInfo->toPlainText().endsWith("~~~~~~~~~~"));
  EXPECT_EQ(signer.calls.size(), 2);

  // The PIN is kept sealed by the user's key.
  const QString stored = WorkstationIni().readString("CriptoPro", "Pin", "");
  EXPECT_TRUE(stored.startsWith("lmwusr")) << stored.toStdString();
  EXPECT_EQ(TFormCriptoPro::StoredPin(), "123");
  TFormCriptoPro again;
  EXPECT_EQ(again.EdPin->text(), "123");
  shot(w.get(), "criptopro.png");
}

TEST_F(Signature, TheRealProviderSignsWhatOpensslVerifies) {
  const QString certs = tmp.filePath("certs");
  QDir().mkpath(certs);
  makeSelfSigned(certs, "mine", "/CN=Петров", "321");
  sign::OpenSslProvider real(certs);
  UseSigner use(&real);
  // openssl prints "serial=" and the number; the part after the equals sign is what the window's
  // field takes.
  const QString serial = QString::fromLatin1(runOpenSsl({"x509", "-in", certs + "/mine.crt", "-noout", "-serial"}))
                             .trimmed()
                             .section('=', 1);
  TFormCriptoPro w;
  w.EdSerialNumber->setText(serial);
  w.EdPin->setText("321");
  w.CBoxAction->setChecked(true);
  w.ButListSert->click();
  ASSERT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
  const QStringList lines = w.MemoInfo->toPlainText().split('\n');
  // Two heading lines, eight for the one certificate, an empty line, the tildes, the text to sign
  // and the signature make 14.
  ASSERT_EQ(lines.size(), 14);
  EXPECT_EQ(lines[4], "Серийный номер: " + serial);
  EXPECT_EQ(lines[5], QStringLiteral("Имя субъекта: CN=Петров"));
  QFile der(tmp.filePath("s.der"));
  ASSERT_TRUE(der.open(QIODevice::WriteOnly));
  der.write(QByteArray::fromBase64(lines.last().toLatin1()));
  der.close();
  // No separate content is passed, so the message printed comes out of the signature itself,
  // checked against the signer's own certificate.
  EXPECT_EQ(runOpenSsl({"cms", "-verify", "-inform", "DER", "-in", der.fileName(), "-CAfile", certs + "/mine.crt"}),
            "Some very significant message");

  // A wrong PIN is the error box; the listing before it stays.
  w.EdPin->setText("000");
  w.ButListSert->click();
  ASSERT_EQ(errors().size(), 1);
  EXPECT_TRUE(errors()[0].contains(QStringLiteral("Неверный PIN-код")));
  // The second press appends 13 lines, one short of a full listing, because the signature line is
  // missing.
  EXPECT_EQ(w.MemoInfo->toPlainText().split('\n').size(), 14 + 13);
}

}  // namespace
}  // namespace lmw::test

/*
 * Implements two windows that try out signing with a certificate. TFormZnak edits the marking
 * operator's settings, saves them, and requests a key and signs a probe text with the saved
 * values. TFormCriptoPro lists the certificates of a store, signs a probe text with the chosen one
 * and keeps the PIN sealed in the workstation's ini file. Button work that can throw runs inside
 * ShowErrorsOf, and results are appended to a read-only memo, so earlier output stays visible.
 */
#include "exchange/statesys/ui/FormSignature.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/office/CadesSign.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/statesys/marking/Signature.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sign/SignProvider.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"

namespace lmw {

namespace {
QLineEdit* edit(QWidget* owner, const char* name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  return e;
}
QPlainTextEdit* memo(QWidget* owner) {
  auto* m = new QPlainTextEdit(owner);
  m->setObjectName(QStringLiteral("MemoInfo"));
  m->setReadOnly(true);
  m->setMinimumHeight(220);
  return m;
}
}  // namespace

TFormZnak::TFormZnak(QWidget* parent)
    : TFormFundament(parent),
      IdHTTPReq(std::make_unique<net::HttpClient>()),
      Settings(std::make_unique<marking::ZnakSettings>()) {
  setWindowTitle(QStringLiteral("Работа с системой \"Честный знак\""));
  setObjectName(QStringLiteral("FormZnak"));
  auto* lay = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  auto* page = new QWidget(pages);
  auto* form = new QFormLayout(page);
  EdServer = edit(page, "EdServer");
  EdSertNum = edit(page, "EdSertNum");
  EdPas = edit(page, "EdPas");
  // Masks the characters on screen; text() still returns the real password, which ButSaveClick
  // reads.
  EdPas->setEchoMode(QLineEdit::Password);
  EdHost = edit(page, "EdHost");
  form->addRow(QStringLiteral("Сервер"), EdServer);
  form->addRow(QStringLiteral("Номер сертификата"), EdSertNum);
  form->addRow(QStringLiteral("Пароль от хранилища"), EdPas);
  form->addRow(QStringLiteral("Адрес API оператора"), EdHost);
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить настройки"), page);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  ButGetToken = new QPushButton(QStringLiteral("Получить токен"), page);
  ButGetToken->setObjectName(QStringLiteral("ButGetToken"));
  buttons->addWidget(ButSave);
  buttons->addWidget(ButGetToken);
  buttons->addStretch();
  form->addRow(buttons);
  pages->addTab(page, QStringLiteral("Настройки"));
  pages->addTab(new QWidget(pages), QStringLiteral("Обмен"));
  lay->addWidget(pages);
  MemoInfo = memo(this);
  lay->addWidget(MemoInfo);
  resize(620, 440);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButGetToken, &QPushButton::clicked, this, [this] { ButGetTokenClick(); });
  // Comes after the edits are created, since it writes into them without a null test.
  FormCreate();
}

// Defined here, where HttpClient and ZnakSettings are complete types; the header merely declares
// them, and the unique_ptr members need the full types to delete them.
TFormZnak::~TFormZnak() = default;

void TFormZnak::FormCreate() {
  // If loading throws, the window still opens: the error is caught here and the edits show what
  // Settings holds at that moment.
  ShowErrorsOf([&] { Settings->load(); });
  EdServer->setText(Settings->Server);
  EdSertNum->setText(Settings->SertNum);
  EdPas->setText(Settings->Pas);
  EdHost->setText(Settings->Host);
}

void TFormZnak::ButSaveClick() {
  // The typed values go into a separate record first, so Settings stays as it was until the write
  // has succeeded.
  marking::ZnakSettings s;
  s.Server = EdServer->text().trimmed();
  s.SertNum = EdSertNum->text().trimmed();
  s.Pas = EdPas->text().trimmed();
  s.Host = EdHost->text().trimmed();
  // A blank address falls back to the default one in what is saved; the edit itself stays blank
  // until the settings are loaded into it again.
  if (s.Host.isEmpty()) s.Host = marking::ZnakSettings::defaultHost();
  ShowErrorsOf([&] {
    // Saving comes before the copy into Settings. If it throws, the copy is skipped and
    // ButGetTokenClick goes on using the last saved values.
    s.save();
    *Settings = s;
  });
}

void TFormZnak::ButGetTokenClick() {
  ShowErrorsOf([&] {
    // Works from Settings, not from the edits: a password just typed has no effect here until it
    // is saved. If the request throws, the signing step is not reached.
    marking::RequestAuthKey(*IdHTTPReq, *Settings);
    MemoInfo->appendPlainText(SignCadesBes(marking::ZnakProbeText(), Settings->SertNum, Settings->Pas));
  });
}

TFormCriptoPro::TFormCriptoPro(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Работа с ЭЦП"));
  setObjectName(QStringLiteral("FormCriptoPro"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EdSerialNumber = edit(this, "EdSerialNumber");
  EdPin = edit(this, "EdPin");
  EdPin->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("Серийный номер"), EdSerialNumber);
  form->addRow(QStringLiteral("PIN-код ключа"), EdPin);
  lay->addLayout(form);
  auto* row = new QHBoxLayout;
  CBoxAction = new QCheckBox(QStringLiteral("только действующие"), this);
  CBoxAction->setObjectName(QStringLiteral("CBoxAction"));
  ButListSert = new QPushButton(QStringLiteral("Список сертификатов"), this);
  ButListSert->setObjectName(QStringLiteral("ButListSert"));
  row->addWidget(CBoxAction);
  row->addStretch();
  row->addWidget(ButListSert);
  lay->addLayout(row);
  MemoInfo = memo(this);
  lay->addWidget(MemoInfo);
  resize(640, 480);
  EdPin->setText(StoredPin());
  connect(ButListSert, &QPushButton::clicked, this, [this] { ButListSertClick(); });
}

QString TFormCriptoPro::StoredPin() {
  try {
    // Just SecretError is turned into an empty PIN; other exceptions go on to the caller.
    return sys::SecretBox::forUser().open(
        WorkstationIni().readString(QStringLiteral("CriptoPro"), QStringLiteral("Pin"), {}));
  } catch (const sys::SecretError&) {
    return {};  // sealed by another user's key: typed again
  }
}

void TFormCriptoPro::StorePin(const QString& pin) {
  // Sealed before the ini file is touched, so a failure here leaves the previous entry in place.
  const QString sealed = sys::SecretBox::forUser().seal(pin);
  WorkstationIni().writeString(QStringLiteral("CriptoPro"), QStringLiteral("Pin"), sealed);
}

void TFormCriptoPro::ButListSertClick() {
  ShowErrorsOf([&] {
    const QString pin = EdPin->text().trimmed();
    // Writes when the PIN differs from the stored one, so listing again with the same PIN leaves
    // the ini file alone. Clearing a stored PIN does save an empty one, but if the stored value
    // can't be opened, it reads as empty and a blank field leaves it untouched.
    if (pin != StoredPin()) StorePin(pin);
    sign::Provider& p = sign::provider();
    const sign::StoreResult store = p.openStore(2);
    // The provider reports failure by status, so it is turned into an exception here for
    // ShowErrorsOf to show; the signing below does the same.
    if (store.status != sign::Status::Ok) throw sign::SignError(store.status, store.error);
    const marking::CertListing l = marking::ListCertificates(store.name, store.certificates, CBoxAction->isChecked(),
                                                             sys::clock().now(), EdSerialNumber->text().trimmed());
    for (const QString& line : l.lines) MemoInfo->appendPlainText(line);
    // Leaves just the lambda. The certificate lines are already in the memo, and without a chosen
    // certificate there is nothing to sign with.
    if (!l.chosen) return;
    const QString content = marking::CriptoProbeText();
    MemoInfo->appendPlainText(QStringLiteral("Строка или тег для подписи: ") + content);
    // Signs the UTF-8 bytes of the text shown above, with the trimmed PIN from the edit.
    const sign::SignResult r = p.signCadesBes(content.toUtf8(), *l.chosen, pin);
    if (r.status != sign::Status::Ok) throw sign::SignError(r.status, r.error);
    MemoInfo->appendPlainText(r.signature);
  });
}

}  // namespace lmw

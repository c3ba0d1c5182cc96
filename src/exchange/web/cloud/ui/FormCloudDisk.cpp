/*
 * Runs two windows over one stored settings record: one asks a disk server for its quota, the
 * other makes a backup archive and sends it by FTP. A window fills its fields from the record when
 * built and writes its own part back on closing and before an action. The work is done by
 * functions outside the windows, which get either the field texts or the settings read again after
 * the save. Results go to the memo MInfo, while an HTTP error of the quota request goes to a
 * message box.
 */
#include "exchange/web/cloud/ui/FormCloudDisk.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "exchange/web/cloud/CloudDisk.h"
#include "exchange/web/cloud/ui/CloudUi.h"
#include "platform/net/HttpClient.h"

namespace lmw::web {

TFormWebDAV::TFormWebDAV(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormWebDAV"));
  setWindowTitle(QStringLiteral("Работа с облачным диском"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EdHost = named(new QLineEdit(this), "EdHost");
  EdToken = named(new QLineEdit(this), "EdToken");
  EdToken->setEchoMode(QLineEdit::Password);
  f->addRow(QStringLiteral("Сервер диска"), EdHost);
  f->addRow(QStringLiteral("Ключ доступа (OAuth)"), EdToken);
  l->addLayout(f);
  ButStart = named(new QPushButton(QStringLiteral("Выполнить"), this), "ButStart");
  l->addWidget(ButStart);
  MInfo = protocolMemo(this, "MInfo");
  l->addWidget(MInfo, 1);
  connect(ButStart, &QPushButton::clicked, this, [this] { ButStartClick(); });
  const CloudDiskSettings s = ReadCloudDiskSettings();
  EdHost->setText(s.Host);
  EdToken->setText(s.Token);
  resize(560, 420);
  FormCreate();
}

TFormWebDAV::~TFormWebDAV() = default;

void TFormWebDAV::save() {
  // The whole record is read first and only Host and Token are replaced, so the FTP values entered
  // in the other window survive the write.
  CloudDiskSettings s = ReadCloudDiskSettings();
  s.Host = EdHost->text();
  s.Token = EdToken->text();
  WriteCloudDiskSettings(s);
}

void TFormWebDAV::closeEvent(QCloseEvent* e) {
  save();
  TFormFundament::closeEvent(e);
}

void TFormWebDAV::ButStartClick() {
  // Saved before the request, so the typed server and key are kept even when the request fails.
  save();
  try {
    // The answer replaces the memo's text. When QuotaRequest throws, the assignment is not reached
    // and the previous answer stays visible.
    MInfo->setPlainText(QuotaRequest(EdHost->text(), EdToken->text(), CaFile));
  } catch (const net::HttpError& e) {
    ShowMessage({QStringLiteral("Ошибка !"), e.text(), MsgIcon::Error});
  }
}

TFormRCopyWeb::TFormRCopyWeb(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormRCopyWeb"));
  setWindowTitle(QStringLiteral("Облачное резервное копирование"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EdServer = named(new QLineEdit(this), "EdServer");
  EdUser = named(new QLineEdit(this), "EdUser");
  EdPassword = named(new QLineEdit(this), "EdPassword");
  EdPassword->setEchoMode(QLineEdit::Password);
  EdArchive = named(new QLineEdit(this), "EdArchive");
  f->addRow(QStringLiteral("FTP-сервер"), EdServer);
  f->addRow(QStringLiteral("Пользователь"), EdUser);
  f->addRow(QStringLiteral("Пароль"), EdPassword);
  f->addRow(QStringLiteral("Папка архива"), EdArchive);
  l->addLayout(f);
  auto* b = new QHBoxLayout;
  ButStart = named(new QPushButton(QStringLiteral("Выполнить 1"), this), "ButStart");
  BitBtn1 = named(new QPushButton(QStringLiteral("Выполнить 1"), this), "BitBtn1");
  b->addWidget(ButStart);
  b->addWidget(BitBtn1);
  l->addLayout(b);
  MInfo = protocolMemo(this, "MInfo");
  l->addWidget(MInfo, 1);
  connect(ButStart, &QPushButton::clicked, this, [this] { ButStartClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  const CloudDiskSettings s = ReadCloudDiskSettings();
  EdServer->setText(s.FtpServer);
  EdUser->setText(s.FtpUser);
  EdPassword->setText(s.FtpPassword);
  EdArchive->setText(s.ArchiveDir);
  resize(620, 480);
  FormCreate();
}

TFormRCopyWeb::~TFormRCopyWeb() = default;

void TFormRCopyWeb::save() {
  // Read, change, write again: Host and Token pass through untouched.
  CloudDiskSettings s = ReadCloudDiskSettings();
  s.FtpServer = EdServer->text();
  s.FtpUser = EdUser->text();
  s.FtpPassword = EdPassword->text();
  s.ArchiveDir = EdArchive->text();
  WriteCloudDiskSettings(s);
}

void TFormRCopyWeb::closeEvent(QCloseEvent* e) {
  save();
  TFormFundament::closeEvent(e);
}

bool TFormRCopyWeb::SendToFTP(const QString& path) {
  // The settings are read back from the store on the next line, so edits not yet saved would be
  // missed without this call.
  save();
  // The web:: prefix picks the free function; the bare name would find this method instead.
  return web::SendToFTP(ReadCloudDiskSettings(), path, [this](const QString& s) { addLine(MInfo, s); });
}

void TFormRCopyWeb::ButStartClick() {
  const auto note = [this](const QString& s) { addLine(MInfo, s); };
  save();
  const QString zip = MakeBackupArchive(ReadCloudDiskSettings(), note);
  // An empty path means there is no archive to send.
  if (!zip.isEmpty()) SendToFTP(zip);
}

void TFormRCopyWeb::BitBtn1Click() {
  save();
  TrySecondClient(ReadCloudDiskSettings(), [this](const QString& s) { addLine(MInfo, s); });
}

}  // namespace lmw::web

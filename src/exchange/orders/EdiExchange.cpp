/*
 * Moves XML messages between a local exchange folder and an operator's FTP box, and runs the
 * received orders through the readOrder callback. The dialect gives the settings section and the
 * remote folder names, while the local folders are InBox and OutBox for both dialects. Each run
 * starts through prepareFolder, which clears the memo and stops the run when no folder is set.
 * Files that were sent or processed move to a new archive folder, so what remains in InBox or
 * OutBox is still to be done.
 */
#include "exchange/orders/EdiExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/FileCopy.h"
#include "platform/net/FtpSession.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::orders {

const EdiDialect& Edi9x7() {
  static const EdiDialect d{"EDI_9x7", "InBox", "OutBox", false};
  return d;
}
const EdiDialect& EdiRagul() {
  static const EdiDialect d{"EDI_Ragul", "out", "in", true};
  return d;
}

void EdiSettings::load(const EdiDialect& d) {
  const ini::IniFile& ini = GlobalIni();
  const QString s = QLatin1String(d.section);
  // A missing key reads as an empty string, so load itself never fails on an incomplete section.
  auto str = [&](const char* k) { return ini.readString(s, QLatin1String(k), QString()).trimmed(); };
  MobDir = str("MobDir");
  Server = str("Server");
  SDir = str("SDir");
  User = str("User");
  try {
    Pass = sys::SecretBox::forInstallation(globals().DirCommon).open(str("Pass"));
  } catch (const sys::SecretError&) {
    Pass.clear();  // another installation's key: asked again
    PassUnreadable = true;
  }
  SELLER_GLN = str("SELLER_GLN");
  BUYER_GLN = str("BUYER_GLN");
  FlagTest = ini.readBool(s, QStringLiteral("FlagTest"), false);
  // For a dialect without the key the flag stays false, whatever the section holds.
  FlagUseCode = d.useCode && ini.readBool(s, QStringLiteral("FlagUseCode"), false);
  CodeTT = str("CodeTT");
}

void EdiSettings::save(const EdiDialect& d) const {
  ini::IniFile& ini = GlobalIni();
  const QString s = QLatin1String(d.section);
  // Sealed before anything is written: a failure leaves the section as it was.
  const QString sealed = sys::SecretBox::forInstallation(globals().DirCommon).seal(Pass.trimmed());
  ini.writeString(s, QStringLiteral("MobDir"), MobDir.trimmed());
  ini.writeString(s, QStringLiteral("Server"), Server.trimmed());
  ini.writeString(s, QStringLiteral("SDir"), SDir.trimmed());
  ini.writeString(s, QStringLiteral("User"), User.trimmed());
  ini.writeString(s, QStringLiteral("Pass"), sealed);
  ini.writeString(s, QStringLiteral("SELLER_GLN"), SELLER_GLN.trimmed());
  ini.writeString(s, QStringLiteral("BUYER_GLN"), BUYER_GLN.trimmed());
  ini.writeBool(s, QStringLiteral("FlagTest"), FlagTest);
  // The key is written just for a dialect that has it, matching the check in load.
  if (d.useCode) ini.writeBool(s, QStringLiteral("FlagUseCode"), FlagUseCode);
  ini.writeString(s, QStringLiteral("CodeTT"), CodeTT.trimmed());
}

// onMemo is called after each added line, so a window can show progress while the run is still
// going.
void EdiExchange::line(const QString& s) {
  Memo << s;
  if (onMemo) onMemo();
}

void EdiExchange::start() {
  Memo.clear();
  line(QStringLiteral("*"));
}

QString EdiExchange::Box(const char* sub) const { return QDir(S.MobDir.trimmed()).filePath(QLatin1String(sub)); }

QString EdiExchange::NewRunFolder(const QString& arh) const {
  // The GUID keeps several runs of one day apart; its braces are dropped for the folder name.
  QString guid = NewGuidStr();
  guid.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
  const QString d = QDir(Box(arh.toLatin1().constData()))
                        .filePath(sys::clock().now().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') + guid);
  QDir().mkpath(d);
  return d;
}

namespace {

// Connects and changes into the box's folder; false (with its line) when
// the folder change fails: nothing is then listed, fetched, deleted or put
// in whatever folder the connection is in.
bool openBox(net::FtpSession& ftp, const EdiSettings& s, const char* folder, const std::function<void(QString)>& line) {
  // "host" or "host:port".
  const QString server = s.Server.trimmed();
  // "host:2121" gives host and port 2121. When the part after the colon is not a number, portOk
  // stays false and the whole text is taken as the host.
  const int colon = server.lastIndexOf(QLatin1Char(':'));
  bool portOk = false;
  const int port = colon > 0 ? server.mid(colon + 1).toInt(&portOk) : 21;
  if (portOk) ftp.setHost(server.left(colon), port);
  else ftp.setHost(server);
  ftp.setUser(s.User.trimmed());
  ftp.setPassword(s.Pass.trimmed());
  // The mark is set only while the password is still empty: one typed in after loading is used as
  // usual, although PassUnreadable is still true.
  if (s.PassUnreadable && s.Pass.trimmed().isEmpty()) ftp.setPasswordUnreadable();
  ftp.setPassive(true);
  line(ftp.connect() ? QStringLiteral("Успешное соединение с сервером.")
                     : QStringLiteral("Ошибка соединения с сервером."));
  bool ok = ftp.connected();
  // SDir is entered first and the box's folder is then looked for from there; an empty SDir means
  // starting from the login folder.
  if (ok && !s.SDir.trimmed().isEmpty()) ok = ftp.cd(s.SDir.trimmed());
  if (ok) ok = ftp.cd(QLatin1String(folder));
  if (!ok) line(QStringLiteral("Ошибка при смене папки."));
  return ok;
}

// Callers run this after a failed openBox too, so the memo ends with the closing line either way.
void closeBox(net::FtpSession& ftp, const std::function<void(QString)>& line) {
  ftp.disconnect();
  line(QStringLiteral("Подключение к серверу закрыто."));
}

// Sorted by name, which fixes the order in which files are sent and orders are processed.
QStringList localFiles(const QString& dir, const QString& mask) {
  return QDir(dir).entryList({mask}, QDir::Files, QDir::Name);
}

}  // namespace

bool EdiExchange::prepareFolder() {
  start();
  if (S.MobDir.trimmed().isEmpty()) {
    line(QStringLiteral("Отсутствует папка обмена."));
    return false;
  }
  // mkpath also creates missing parents and accepts a folder that already exists.
  QDir().mkpath(Box("InBox"));
  QDir().mkpath(Box("OutBox"));
  return true;
}

void EdiExchange::ReceiveFromFtp() {
  if (!prepareFolder()) return;
  net::FtpSession ftp;
  auto ln = [this](const QString& s) { line(s); };
  int count = 0, errors = 0;
  if (openBox(ftp, S, D.boxIn, ln)) {
    QStringList names;
    ftp.list(&names, QStringLiteral("*.xml"));  // plain names only
    for (const QString& n : names) {
      // The server's copy is deleted only after the download succeeded. If just the delete fails,
      // the file counts as an error although it has arrived, and it is still on the server for the
      // next run.
      const bool ok = ftp.get(n, QDir(Box("InBox")).filePath(n), true) && ftp.remove(n);
      if (ok) {
        ++count;
      } else {
        ++errors;
        line(QStringLiteral("Ошибка при передаче файла ") + n + QStringLiteral(" // ") + QString::number(errors));
      }
    }
  }
  line(QStringLiteral("Получено ") + QString::number(count) + QStringLiteral(" файлов."));
  closeBox(ftp, ln);
}

void EdiExchange::SendToFtp() {
  if (!prepareFolder()) return;
  // Made before connecting, so the run has its archive folder even if nothing gets sent.
  const QString arh = NewRunFolder(QStringLiteral("ArhOutBox"));
  net::FtpSession ftp;
  auto ln = [this](const QString& s) { line(s); };
  int count = 0, errors = 0;
  if (openBox(ftp, S, D.boxOut, ln)) {
    for (const QString& n : localFiles(Box("OutBox"), QStringLiteral("*.xml"))) {
      // Clears a file of the same name left on the server; the result is ignored because usually
      // there is none.
      ftp.remove(n);
      line(QStringLiteral("Начало отправки данных."));
      const QString local = QDir(Box("OutBox")).filePath(n), moved = QDir(arh).filePath(n);
      // The move follows a successful upload, so a file that failed stays in OutBox for the next
      // run. If only the move fails, the file is sent again next time, replacing the server's
      // copy.
      if (ftp.put(local, n) && MoveFileKeepDate(local, moved)) {
        ++count;
        line(moved);
      } else {
        ++errors;
        line(QStringLiteral("Ошибка при передаче файла ") + n + QStringLiteral(" // ") + QString::number(errors));
      }
    }
  }
  line(QStringLiteral("Отправлено ") + QString::number(count) + QStringLiteral(" файлов."));
  closeBox(ftp, ln);
}

bool EdiExchange::ProcessInBox() {
  // Without an exchange folder nothing is made beside the program.
  if (!prepareFolder()) return false;
  const QString arh = NewRunFolder(QStringLiteral("ArhInBox"));
  line(QStringLiteral("Обработка запущена."));
  const QString in = Box("InBox");
  const QStringList orders = localFiles(in, QStringLiteral("order*.xml"));
  for (int i = 0; i < orders.size(); ++i) {
    line(QString());
    line(QStringLiteral("* Обработка заказа ") + QString::number(i + 1) + QStringLiteral(" из ") +
         QString::number(orders.size()) + QLatin1Char(' ') + orders[i]);
    line(QString());
    const QString path = QDir(in).filePath(orders[i]);
    try {
      // With no callback set, the order goes to the archive unread.
      if (readOrder) readOrder(path);
    } catch (const std::exception& e) {
      // The message stays in InBox with those after it; the next run meets it again.
      line(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
      return false;
    }
    // Each order is archived right after it is read, so a later failure does not bring the
    // finished ones back. A failed move ends the run as well.
    if (!MoveFileKeepDate(path, QDir(arh).filePath(orders[i]))) return false;
  }
  line(QStringLiteral("* 2 *"));
  // These messages are archived without being read, and only once every order has gone through; a
  // failed move here does not change the result.
  for (const QString& n : localFiles(in, QStringLiteral("recadv*.xml")))
    MoveFileKeepDate(QDir(in).filePath(n), QDir(arh).filePath(n));
  line(QString());
  line(QStringLiteral("Обработка завершена."));
  return true;
}

}  // namespace lmw::orders

/*
 * Builds a handheld package in a folder, zips it, sends it to an FTP server when asked, and takes
 * back what handhelds return. SelectProfile comes first, since every later step reads P.
 * LoadInPPC, LoadInFTP and SendToFTP each set DestDir and call BuildPaket, which has PackageWriter
 * fill the folder and pack() turn it into archives. Returned files travel the other way: GetOfFTP
 * downloads them into the local FTP folder, and InputOfPPC imports those in the input folder and
 * moves them to a dated archive. Outcomes gather in MemoInfo, whose last line BuildPaket quotes
 * when packing fails.
 */
#include "exchange/handhelds/packages/PackageRun.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/FileCopy.h"
#include "common/PleaseWait.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyJournal.h"
#include "docs/trust/TrustExchange.h"
#include "exchange/handhelds/files/UnZipArcUnpack.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/PackageWriter.h"
#include "platform/fs/Path.h"
#include "platform/net/FtpSession.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "print/forms/BlankRegister.h"
#include "store/SharedSecret.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace {

constexpr uint8_t kPriceBlankKind = 5;

QString path(const QString& dir, const QString& name) { return fs::joinPath(dir, name); }

// True for a text that names one folder level: not empty, not a dot entry, and without either kind
// of slash.
bool plainName(const QString& s) {
  return !s.isEmpty() && s != QLatin1String(".") && s != QLatin1String("..") && !s.contains(QLatin1Char('/')) &&
         !s.contains(QLatin1Char('\\'));
}

// The blank of a price list by its name in the register, its file. A
// profile that names none takes the register's first, as its window shows.
QString blankFile(const QString& name) {
  // An unreadable register counts as one without blanks: the empty result makes missingPriceBlank
  // stop the run with a message, where an exception would leave BuildPaket.
  try {
    const std::vector<print::TBlankRec> entries = print::LoadBlankEntries(kPriceBlankKind);
    if (name.trimmed().isEmpty() && !entries.empty()) return entries.front().BRec.FName;
    // Names are compared without outer spaces, and the first match wins.
    for (const print::TBlankRec& e : entries)
      if (e.BRec.BName.trimmed() == name.trimmed()) return e.BRec.FName;
  } catch (...) {
  }
  return {};
}

// Why a price list of the package would come out without goods: its blank
// is not in the register or its file cannot be read. Empty when it can.
QString missingPriceBlank(const QString& name, const QString& file) {
  if (!file.isEmpty() && QFileInfo(file).isFile() && QFileInfo(file).isReadable()) return {};
  const QString which = name.trimmed().isEmpty() ? QString() : QStringLiteral(" «") + name.trimmed() + QStringLiteral("»");
  // The two causes get different advice: an empty path means the register has no such blank, a
  // filled one that its file cannot be read.
  const QString where = file.isEmpty() ? QStringLiteral("добавьте бланк в список «Бланки для ... → отчета по остаткам "
                                                        "товаров» (папка бланков ") +
                                             QDir::toNativeSeparators(globals().DirFdir) + QStringLiteral(")")
                                       : QStringLiteral("файл бланка ") + QDir::toNativeSeparators(file) +
                                             QStringLiteral(" не читается");
  return QStringLiteral("Не найден бланк прайс-листа для КПК") + which + QStringLiteral(": ") + where +
         QStringLiteral(", или выберите другой бланк прайс-листа в профиле. Пакет не создан.");
}

// The [FTP] password as the settings keep it, sealed with the installation's
// key, opened for the login only; a value without the seal is taken as it
// stands. Empty when it cannot be opened (unreadable is then set).
QString ftpPassword(bool* unreadable = nullptr) {
  try {
    return OpenSharedSecret(globals().FTPPas);
  } catch (const sys::SecretError&) {
    if (unreadable) *unreadable = true;
    return {};
  }
}

// "host" or "host:port" of the shared settings.
void setServer(net::FtpSession& s) {
  const Globals& g = globals();
  QString host = g.FTPServer.trimmed();
  int port = 21;
  // The last colon splits off the port, provided a positive number follows: "host:2121" gives port
  // 2121, while "host:abc" and "host:0" stay whole as the host name with port 21. A colon in first
  // place is not a separator.
  const int colon = host.lastIndexOf(QLatin1Char(':'));
  if (colon > 0) {
    bool ok = false;
    const int p = host.mid(colon + 1).toInt(&ok);
    if (ok && p > 0) {
      port = p;
      host = host.left(colon);
    }
  }
  s.setHost(host, port);
  s.setUser(g.FTPUser);
  bool unreadable = false;
  s.setPassword(ftpPassword(&unreadable));
  if (unreadable) s.setPasswordUnreadable();  // no login with an empty one
  s.setPassive(g.FTPPassive);
}

// A server's error text never carries the password into the log.
QString clean(const QString& text) {
  const QString pas = ftpPassword();
  QString t = text;
  // The empty test matters: replacing an empty text in a QString would put the stars around every
  // character.
  if (!pas.isEmpty()) t.replace(pas, QStringLiteral("***"));
  return t;
}

}  // namespace

// Drives the copying in pack(). The conditions are functions because the table is built once,
// while the profile and the configuration are looked at on each run. A row whose server condition
// is always false, such as info.txt, goes into the folder package only.
const std::vector<PackageCopy>& PackageCopies() {
  using P = HandheldProfile;
  static const std::vector<PackageCopy> t = {
      {"price.zz", "price.zz", true, [](const P&) { return true; }},
      {"baza.zz", "baza_in.zz", true, [](const P&) { return true; }},
      {"dolg.zz", "dolg_in.zz", true, [](const P& p) { return p.DolgKl || p.DolgKlDop; }},
      {"history1.zz", "history1_in.zz", true, [](const P& p) { return p.Hist || p.HistDop; }},
      {"history2.zz", "history2_in.zz", true, [](const P& p) { return p.Hist || p.HistDop; }},
      {"klient.zz", "klient_in.zz", true, [](const P&) { return true; }},
      {"org.zz", "org_in.zz", true, [](const P&) { return true; }},
      {"org1.zz", "org1_in.zz", true, [](const P&) { return true; }},
      {"org2.zz", "org2_in.zz", true, [](const P&) { return true; }},
      {"trlist.zz", "trlist_in.zz", true, [](const P&) { return false; }},
      {"info.txt", "info.txt", true, [](const P&) { return false; }},
      {"price.zz", "price.zz", true, [](const P&) { return true; }},
      {"s-config.zz", "s-config.zz", true, [](const P&) { return false; }},
      {"lastcen.zz", "lastcen_in.zz", true, [](const P&) { return globals().ConfigCode == QLatin1String("Delgor"); }},
      {"doc_stat.zz", "doc_stat.zz", true, [](const P&) { return true; }},
      {"p_net.zz", "p_net.zz", true, [](const P&) { return true; }},
      {"abc.zz", "abc.zz", true, [](const P&) { return true; }},
      {"sku_info.zz", "sku_info.zz", true, [](const P&) { return true; }},
      {"act_tov.zz", "act_tov.zz", true, [](const P&) { return true; }},
      {"control_box.zz", "control_box.zz", true, [](const P&) { return true; }},
  };
  return t;
}

// With a usable short name the date is a subfolder with underscores between its parts; without one
// the number and the date form a single folder name, so number 12 gives "12_" and six digits. Two
// runs on one day share the folder.
QString ReturnArchiveFolder(int indM, const QString& repName, const QDate& today) {
  const QString shortName = BracketName(repName);
  // The short name is a folder name only: one that could leave the archive
  // folder is not taken.
  const QString sub = plainName(shortName)
                          ? shortName + QLatin1Char('/') + today.toString(QStringLiteral("dd_MM_yy"))
                          : QString::number(indM) + QLatin1Char('_') + today.toString(QStringLiteral("ddMMyy"));
  return fs::joinPath(globals().DirBase, QStringLiteral("PPCArh/") + sub);
}

void TProfTP::SelectProfile(const HandheldProfile& p, const QString& name) {
  P = p;
  RepName = name;
}

// The line is stored before the callback runs, so a listener that reads MemoInfo already finds it
// there.
void TProfTP::Info(const QString& line) {
  MemoInfo << line;
  if (onInfo) onInfo(line);
}

void TProfTP::box(const QString& text, const QString& caption, bool warning) {
  if (FlagAuto) return;
  MsgRequest r;
  r.caption = caption;
  r.text = text;
  r.icon = warning ? MsgIcon::Warning : MsgIcon::Information;
  ShowMessage(r);
}

bool TProfTP::LoadInPPC() {
  const QString d = P.MobDir;
  // The folder has to exist already; unlike SendToFTP, this target does not create it.
  if (d.trimmed().isEmpty() || !QFileInfo(fs::resolveNoCase(d)).isDir()) return true;
  DestDir = fs::resolveNoCase(d);
  return BuildPaket(false);
}

bool TProfTP::LoadInFTP() {
  const QString d = P.FTPDir;
  if (d.trimmed().isEmpty() || !QFileInfo(fs::resolveNoCase(d)).isDir()) return true;
  DestDir = fs::resolveNoCase(d);
  return BuildPaket(false);
}

// Runs in a fixed order: find the blanks, write the data files, link the report folder where the
// configuration has one, then pack. Each stage that fails logs its reason and returns false, so
// nothing is packed from files that were not all written. DestDir must be set beforehand.
bool TProfTP::BuildPaket(bool forFtp) {
  PleaseWait wait;
  HandheldStorage& st = handheldStorage();
  FNBlankPrice = blankFile(P.Price);
  FNBlankPriceDC = blankFile(P.PriceDC);
  // A price list without its blank would hand the handheld no goods: the
  // package is not written, and the run says which blank to make and where.
  if (const QString missing = missingPriceBlank(P.Price, FNBlankPrice); !missing.isEmpty()) {
    Info(missing);
    if (!FlagAuto) MesError(missing);
    return false;
  }
  // Logged only once the blank is found, and its counterpart only after packing succeeds, so a
  // start without an end in the usage log marks a run that broke off.
  st.UsageLog(P.IndM, RepName, QStringLiteral("Начало загрузки"));
  try {
    PackageWriter w(P, DestDir);
    w.FNBlankPrice = FNBlankPrice;
    w.FNBlankPriceDC = FNBlankPriceDC;
    w.WriteAll();
  } catch (const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    Info(QStringLiteral("Ошибка при подготовке данных: ") + text);
    if (!FlagAuto) MesError(text);
    return false;
  }
  // The file side keeps no report folders and links none.
  if (globals().ConfigCode == QLatin1String("Varnet")) st.LinkRepFolder(ExchangeCode(DestDir), P.GrupKl);
  // Starting from false lets an exception and a refused archive take the same way out below.
  bool packed = false;
  try {
    packed = forFtp ? PackPaketFTP() : PackPaket();
  } catch (const std::exception& e) {
    Info(QString::fromUtf8(e.what()));
  }
  if (!packed) {
    // pack() or the handler above has just logged the reason, so the last line of MemoInfo is the
    // one to show. QList::value gives an empty text instead of failing on a bad index.
    if (!FlagAuto) MesError(QStringLiteral("Пакет не создан.\n") + MemoInfo.value(MemoInfo.size() - 1));
    return false;
  }
  if (!FlagAuto) ShowMessCode(forFtp ? 95 : 92);
  st.UsageLog(P.IndM, RepName, QStringLiteral("Завершение загрузки"));
  return true;
}

bool TProfTP::PackPaket() {
  const bool ok = pack(false);
  // Written whether or not pack() succeeded; only an exception skips it.
  handheldStorage().UsageLog(P.IndM, RepName, QStringLiteral("Упаковка ") + DestDir);
  return ok;
}

bool TProfTP::PackPaketFTP() { return pack(true); }

// Makes up to two archives in DestDir: doppaket.zip from the price list folder and paket.zip from
// IN, which is filled here from FDAT under the names the table gives. The server flag changes
// which rows are copied and adds the main price list to the price folder.
bool TProfTP::pack(bool server) {
  const QString paket = path(DestDir, QStringLiteral("paket.zip"));
  const QString dop = path(DestDir, QStringLiteral("doppaket.zip"));
  // The last run's archives go first, so that a file found later, as by the existence tests in
  // SendToFTP, belongs to this run.
  QFile::remove(paket);
  QFile::remove(dop);
  const QString prices = path(DestDir, QStringLiteral("Прайс_листы"));
  const QString fdat = path(DestDir, QStringLiteral("FDAT"));
  if (server) {
    // Creating the folder means a server package always has a price archive to make; a folder
    // package makes one only if the folder is there.
    QDir().mkpath(prices);
    const QString price = path(fdat, QStringLiteral("price.zz"));
    if (QFileInfo::exists(price)) CopyFileKeepDate(price, path(prices, QStringLiteral("prc.zz")));
  }
  QString error;
  // The wait ends when the archiver does, and at most after the wait the
  // package allows; an archive not made is reported and never sent.
  if (QFileInfo(prices).isDir() && !proc::RunArchiver(proc::ZipFolderArgs(dop, prices), dop, &error, {}, ArchiverWaitMs)) {
    Info(error);
    return false;
  }
  const QString in = path(DestDir, QStringLiteral("IN"));
  QDir().mkpath(in);
  for (const PackageCopy& c : PackageCopies()) {
    // A server package asks the row's condition, a folder package its flag.
    if (server ? !c.server(P) : !c.folder) continue;
    QString from = path(fdat, QString::fromLatin1(c.from));
    // This one lies in DestDir itself, where ExportBlockedGroups writes it, not in FDAT.
    if (QLatin1String(c.from) == QLatin1String("info.txt")) from = path(DestDir, QStringLiteral("info.txt"));
    // Without a separate goods base the main price list serves as one, so price.zz is then copied
    // under both names.
    if (QLatin1String(c.to) == QLatin1String("baza_in.zz") && !QFileInfo::exists(from))
      from = path(fdat, QStringLiteral("price.zz"));
    // An absent source is no error: several exports write their file only under certain settings.
    if (!QFileInfo::exists(from)) continue;
    CopyFileKeepDate(from, path(in, QString::fromLatin1(c.to)));
  }
  if (!proc::RunArchiver(proc::ZipFolderArgs(paket, in), paket, &error, {}, ArchiverWaitMs)) {
    Info(error);
    return false;
  }
  return true;
}

// Builds the package in a temp subfolder named after the server folder, then uploads it. An empty
// server folder means there is nothing to send and counts as success.
bool TProfTP::SendToFTP() {
  const QString dir = P.FTP.trimmed();
  if (dir.isEmpty()) return true;
  DestDir = fs::joinPath(globals().DirTemp, P.FTP);
  QDir().mkpath(DestDir);
  if (!BuildPaket(true)) return false;
  const QString paket = path(DestDir, QStringLiteral("paket.zip"));
  const QString dop = path(DestDir, QStringLiteral("doppaket.zip"));
  if (!QFileInfo::exists(paket)) {
    Info(QStringLiteral("Пакет не создан: на сервер ничего не передано."));
    return false;
  }
  net::FtpSession s;
  setServer(s);
  s.setTimeoutsMs(120000, 120000);
  bool ok = true;
  const QString cap = QStringLiteral("Ошибка FTP");
  if (!s.connect()) {
    ok = false;
    Info(QStringLiteral("Ошибка соединения с сервером. ") + clean(s.lastError()));
    box(QStringLiteral("Ошибка соединения с сервером."), cap, true);
  }
  const QString base = globals().FTPDir.trimmed();
  // The profile's folder is entered from the shared base folder, or straight from the login folder
  // when no base is set.
  if ((!base.isEmpty() && !s.cd(base)) || !s.cd(dir)) {
    ok = false;
    Info(QStringLiteral("Ошибка при смене папки.") + clean(s.lastError()));
    box(QStringLiteral("Ошибка при смене папки."), cap, true);
  }
  // The results are not looked at, so a server folder without earlier archives is no error.
  s.remove(QStringLiteral("paket.zip"));
  s.remove(QStringLiteral("doppaket.zip"));
  bool sent = s.put(paket, QStringLiteral("paket.zip"));
  // The price archive follows only after the main one has arrived, and only if one was made.
  if (sent && QFileInfo::exists(dop)) sent = s.put(dop, QStringLiteral("doppaket.zip"));
  if (!sent) {
    ok = false;
    Info(QStringLiteral("Ошибка при передаче файла. ") + clean(s.lastError()));
    box(QStringLiteral("Ошибка при передаче файла."), cap, true);
  }
  s.disconnect();
  box(QStringLiteral("Передача информации на сервер завершена."), QStringLiteral("Сообщение"), false);
  return ok;
}

// Downloads the data files from the profile's server folder and deletes each there once it is
// stored. Zero means a run that fetched nothing, -1 that a folder is not set and no connection was
// tried.
int TProfTP::GetOfFTP() {
  const QString local = P.FTPDir.trimmed();
  const QString server = P.FTP.trimmed();
  if (local.isEmpty() || server.isEmpty()) return -1;
  const QString localDir = fs::resolveNoCase(local);
  QDir().mkpath(localDir);
  net::FtpSession s;
  setServer(s);
  s.setTimeoutsMs(60000, 60000);
  int skipped = 0;
  // Set before list() so that names the session reports as skipped are counted. They are added to
  // the number found: five listed and two skipped make seven.
  s.onStatus = [&](const QString& line) {
    if (line.contains(QStringLiteral("пропущено"))) {
      ++skipped;
      Info(line);
    }
  };
  if (s.connect())
    Info(QStringLiteral("Успешное соединение с сервером."));
  else
    Info(QStringLiteral("Ошибка соединения с сервером. ") + clean(s.lastError()));
  if (!s.cd(server)) Info(QStringLiteral("Ошибка при смене папки."));
  int count = 0;
  QStringList names;
  if (!s.list(&names)) {
    Info(QStringLiteral("Ошибка при загрузке файлов. ") + clean(s.lastError()));
  } else {
    Info(QStringLiteral("Обнаружено файлов - ") + QString::number(names.size() + skipped));
    for (const QString& name : names) {
      // Only names containing ".zz" or ".ZZ" are fetched; others are logged and stay on the
      // server.
      if (!name.contains(QStringLiteral(".zz")) && !name.contains(QStringLiteral(".ZZ"))) {
        Info(name);
        continue;
      }
      const QString target = path(localDir, name);
      // The short-circuit keeps the order: a file is deleted on the server only after its download
      // succeeded. The first failure ends the loop, leaving the remaining files for another run,
      // and the failed one is not counted.
      if (!s.get(name, target, Overwrite) || !s.remove(name)) {
        Info(QStringLiteral("Ошибка при загрузке файлов. ") + clean(s.lastError()));
        break;
      }
      Info(name + QStringLiteral(" - файл загружен"));
      ++count;
    }
  }
  s.disconnect();
  Info(QStringLiteral("Подключение к серверу закрыто."));
  Info(QStringLiteral("Загружено с сервера ") + QString::number(count) + QStringLiteral(" файлов."));
  return count;
}

// Handles three kinds of returned files in turn: plan, dolg and trlist. Each is unpacked if it
// came zipped, imported, then moved to the archive folder, so the next run does not import it
// again.
bool TProfTP::InputOfPPC() {
  const QDate today = sys::clock().today();
  const QString arh = ReturnArchiveFolder(P.IndM, RepName, today);
  bool found = false;
  {
    // The block ends the wait window before the closing message is shown.
    PleaseWait wait;
    InputDir = fs::resolveNoCase(P.Input);
    QDir().mkpath(arh);
    // A list whose archive did not come out whole waits with its archive:
    // read now, it would be read again once the archive is.
    QStringList kept;
    for (const char* a : {"plan", "dolg", "trlist"}) {
      const QString zip = path(InputDir, QString::fromLatin1(a) + QStringLiteral(".zip"));
      if (QFileInfo::exists(zip) && !handheld::UnZipArcUnpack(zip, InputDir, false, true))
        kept << QString::fromLatin1(a);
    }
    HandheldStorage& st = handheldStorage();
    // Only the move runs under this write lock; each import is finished by then.
    auto archive = [&](const QString& file) {
      FlatStoreLocker lock(FlatLockWrite);
      MoveFileKeepDate(file, path(arh, QFileInfo(file).fileName()));
    };
    const QString plan = path(InputDir, QStringLiteral("plan.zz"));
    if (QFileInfo::exists(plan) && !kept.contains(QStringLiteral("plan"))) {
      found = true;
      // A storage that does not import plans still has the file archived and counted as found.
      if (st.ImportsPlan()) st.ImportPlan(plan);
      archive(plan);
    }
    const QString dolg = path(InputDir, QStringLiteral("dolg.zz"));
    if (QFileInfo::exists(dolg) && !kept.contains(QStringLiteral("dolg"))) {
      found = true;
      money::TMoneyJournal j;
      money::AutoInsertPPC(j, dolg, P.ShMoney);
      archive(dolg);
    }
    const QString trlist = path(InputDir, QStringLiteral("trlist.zz"));
    if (QFileInfo::exists(trlist) && !kept.contains(QStringLiteral("trlist"))) {
      found = true;
      TTrustJournal j;
      j.Load();
      TrustLoadRepPPC(j, trlist);
      // Tested again because the file may no longer be there after the load.
      if (QFileInfo::exists(trlist)) archive(trlist);
    }
    if (found) {
      // The time of the last exchange moves on only when something came in, and is written before
      // the listener is told.
      WriteLastTime(P.IndM, sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
      if (onLastTime) onLastTime();
    }
  }
  ShowMessCode(found ? 93 : 94);
  return found;
}

}  // namespace lmw::reps

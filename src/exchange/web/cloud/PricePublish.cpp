/*
 * Collects goods cards with their stock from the cloud storage, makes price files of them and
 * sends these out by FTP or by HTTP post. TPriceToInternet turns cards into list-price records,
 * runs the templates over them into temporary files and then uploads those under their public
 * names; its file name members carry the result of RunWork over to Upload. The two free functions
 * make one text file each and share sendFile for the post. Each run works in the order collect,
 * write, send, and reports its steps through the protocol callback, which may be empty.
 */
#include "exchange/web/cloud/PricePublish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <exception>
#include <map>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/TextConv.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/FtpSession.h"
#include "platform/sys/SecretBox.h"
#include "print/forms/BlankContext.h"
#include "print/forms/RunBlank.h"
#include "shell/Config.h"
#include "store/records/RecordsGoods.h"
#include "store/SharedSecret.h"
#include "store/records/RecordsPrices.h"

namespace lmw::web {

namespace {
const QString kFtp = QStringLiteral("FTP");
QString exportFile(const QString& name) { return fs::joinPath(globals().DirBase, QStringLiteral("\\EXPORT\\") + name); }
// The path is resolved before its folder is taken, because the later open resolves it the same way
// and must find the folder made here. Missing parents are created too, and an existing folder is
// no error.
void makeFolderOf(const QString& path) { QDir().mkpath(QFileInfo(fs::resolveNoCase(path)).absolutePath()); }
}  // namespace

// Each setting absent from the ini file falls back to its own default, so a new installation gets
// "price.txt", no second file and a minimum count of 1.
PriceToInternetSettings ReadPriceToInternet() {
  const ini::IniFile& f = GlobalIni();
  PriceToInternetSettings s;
  s.PriceToFTP = f.readString(kFtp, QStringLiteral("PriceToFTP"), QStringLiteral("price.txt"));
  s.PriceToFTP2 = f.readString(kFtp, QStringLiteral("PriceToFTP2"), QString());
  s.MinCount = f.readInteger(kFtp, QStringLiteral("MinCount"), 1);
  s.CodeInd = f.readInteger(kFtp, QStringLiteral("CodeInd"), 0);
  s.ShInd = f.readInteger(kFtp, QStringLiteral("ShInd"), 0);
  return s;
}

void WritePriceToInternet(const PriceToInternetSettings& s) {
  ini::IniFile& f = GlobalIni();
  // The names are trimmed before saving, and the five values are handed over in a single call.
  f.writeStrings({{kFtp, QStringLiteral("PriceToFTP"), s.PriceToFTP.trimmed()},
                  {kFtp, QStringLiteral("PriceToFTP2"), s.PriceToFTP2.trimmed()},
                  {kFtp, QStringLiteral("MinCount"), QString::number(s.MinCount)},
                  {kFtp, QStringLiteral("CodeInd"), QString::number(s.CodeInd)},
                  {kFtp, QStringLiteral("ShInd"), QString::number(s.ShInd)}});
}

// Only 1 and 2 are special. Any other number, including one out of range in the ini file, falls
// through to the default account.
int32_t PriceAccount(int shInd) {
  if (shInd == 1) return globals().DefShSkl2;
  if (shInd == 2) return -1;
  return globals().DefShSkl;
}

TListPrice ListPriceOf(const Baz& b, double kol) {
  TListPrice r;
  r.setModel(b.model());
  r.setKol(kol);
  r.setP_c(b.p_c());
  r.setZ_c(b.z_c());
  r.setMip(b.mip());
  r.setMip2(b.mip2());
  r.setPnds(b.pnds());
  r.setPakc(b.pakc());
  r.setPnsp(b.pnsp());
  r.setVol(b.vol());
  r.setMin_kl(b.min_kl());
  r.setMip61(b.mip61());
  r.setMip62(b.mip62());
  r.setOpt(b.opt());
  r.setOpt2(b.opt2());
  r.setOpt3(b.opt3());
  r.setOpt4(b.opt4());
  for (int i = 1; i <= 7; ++i) {
    r.setSnac(i, b.snac(i));
    r.setSnac2(i, b.snac2(i));
  }
  // The record's fields are as wide as the list-price widths: the setters
  // cut each text to its field.
  r.setName(b.name());
  r.setName2(b.name2());
  r.setName3(b.name3());
  r.setName4(b.name4());
  r.setName5(b.name5());
  r.setName6(b.name6());
  r.setName7(b.name7());
  r.setName8(b.name8());
  r.setName_fs(b.name_fs());
  r.setName61(b.name61());
  r.setName62(b.name62());
  r.setS(b.s());
  r.setSek(b.sek());
  r.setPs(b.ps());
  r.setSn(b.sn());
  r.setOrg_code(b.org_code());
  r.setDt_pr(b.dt_pr());
  // The names differ between the two records: dt_lp is filled from the card's dat_lp, and dt_r
  // from its dat_real.
  r.setDt_lp(b.dat_lp());
  r.setDt_r(b.dat_real());
  // The card holds this as a whole number of hundredths: 1250 becomes 12.5. Dividing by 100.0
  // rather than 100 keeps the fraction.
  r.setProc(b.h() / 100.0);
  // These fields are not taken from the card; they are set explicitly so that each record starts
  // the same.
  r.setR_kol(0);
  r.setBox1(0);
  r.setBox2(0);
  r.setBox3(0);
  r.setFUse(false);
  // The size code serves as the index of the quantity slot, so it must stay within 1 to 200. A
  // card with code 0 or 201 has its stock put in slot 1, while 200 keeps its own slot.
  const int32_t size = b.size_code();
  r.setK(size >= 1 && size <= 200 ? size : 1, kol);
  return r;
}

PriceRunResult TPriceToInternet::RunWork(const QString& name1, const QString& name2, int minCount, int shInd,
                                         bool utf8) {
  // Both flags start false, so each early return below reports that nothing was prepared or
  // uploaded.
  PriceRunResult out;
  note(QStringLiteral("Подготовка данных началась."));
  // The templates write to fixed local names, while ResultFile and ResultFile2 are the names given
  // to the files on the server.
  TempFile = exportFile(QStringLiteral("prc_tmp.txt"));
  ResultFile = name1.trimmed().isEmpty() ? QStringLiteral("price.txt") : name1.trimmed();
  TempFile2 = exportFile(QStringLiteral("prc_tmp2.txt"));
  if (!name2.trimmed().isEmpty()) ResultFile2 = name2.trimmed();
  const int32_t sh = PriceAccount(shInd);
  // Keyed by the code as text, the first card of a code kept.
  std::map<QString, TListPrice> buf;
  if (!cloudStorage().CollectGoods(sh, minCount, [&](const Baz& b, double kol) {
        // Emplace does nothing when the key is already there, which is what keeps the first card.
        // Text keys also set the order of the list: codes 2, 10 and 1 come out as 1, 10, 2.
        buf.emplace(QString::number(static_cast<qint64>(b.model())), ListPriceOf(b, kol));
      })) {
    note(QStringLiteral("Операция не поддерживается в этом режиме работы."));
    return out;
  }
  note(QStringLiteral("Подготовка данных завершена."));
  // Cleared only once the goods were collected, so a run refused by the storage leaves the records
  // of the previous one in place.
  Items.clear();
  // One call is enough, since both temporary files lie in the same folder.
  makeFolderOf(TempFile);
  const QString model1 = fs::joinPath(globals().DirCommon, QStringLiteral("\\model.txt"));
  const QString model2 = fs::joinPath(globals().DirCommon, QStringLiteral("\\model2.txt"));
  // An earlier run's outputs never go in place of this run's.
  for (const QString& f : {TempFile, TempFile2}) QFile::remove(fs::resolveNoCase(f));
  // The templates are the shop's own layout: a folder has none until one is
  // written, and a run without its template sends nothing.
  for (int k = 1; k <= (ResultFile2.isEmpty() ? 1 : 2); ++k) {
    const QString model = fs::resolveNoCase(k == 1 ? model1 : model2);
    // All templates needed are checked before the first one runs, so a missing second template
    // stops the run before any file is made.
    if (QFileInfo::exists(model)) continue;
    note(QStringLiteral("Ошибка: не найден шаблон прайс-листа %1; создайте его кнопкой «Редактировать шаблон (%2)».")
             .arg(QDir::toNativeSeparators(model))
             .arg(k));
    note(QStringLiteral("Прайс-лист не отправлен на сервер."));
    return out;
  }
  bool ran = false;
  {
    BlankBeginPrice(NameKl(sh, false), false, 0, 0, 0, 0);
    // The inner block limits the lifetime of this object: it is destroyed as soon as the templates
    // are done, before any conversion or upload.
    BlankScope scope;
    note(QStringLiteral("Обработка прайс-листа (1)"));
    for (const auto& [key, r] : buf) {
      BlankAddPriceElem(r);
      // Items receives the same records in the same order as the templates do, so it can be
      // compared with their output.
      Items.push_back(r);
    }
    note(QStringLiteral("Обработка прайс-листа (") + QString::number(buf.size()) + QLatin1Char(')'));
    int32_t status = 0;
    ran = RunBlank(fs::resolveNoCase(model1), fs::resolveNoCase(TempFile), status);
    // RunBlank stands first in the condition, so the second template runs even if the first one
    // failed; ran stays true only when both succeeded.
    if (!ResultFile2.isEmpty()) ran = RunBlank(fs::resolveNoCase(model2), fs::resolveNoCase(TempFile2), status) && ran;
  }
  if (!ran) {
    // A template that failed leaves nothing fit to publish: nothing is sent.
    note(QStringLiteral("Ошибка выполнения шаблона прайс-листа."));
    note(QStringLiteral("Прайс-лист не отправлен на сервер."));
    return out;
  }
  note(QStringLiteral("Прайс-лист сформирован."));
  if (utf8) {
    try {
      ConvertFileToUtf8(fs::resolveNoCase(TempFile));
    } catch (...) {
      note(QStringLiteral("Ошибка конвертации файла."));
    }
  }
  // Set before the upload, so a caller can tell a failed transfer (prepared but not uploaded) from
  // a list that was never made.
  out.prepared = true;
  out.uploaded = Upload();
  return out;
}

bool TPriceToInternet::Upload() {
  const Globals& g = globals();
  QString password;
  // The password is opened before the session object exists, so an unreadable one ends the upload
  // without any contact with the server.
  try {
    password = OpenSharedSecret(g.FTPPas);
  } catch (const sys::SecretError& e) {
    // Never a login with a password that did not open.
    note(net::FtpPasswordUnreadableText() + QStringLiteral(" (") + e.text() + QLatin1Char(')'));
    note(QStringLiteral("Ошибка соединения с сервером."));
    return false;
  }
  net::FtpSession ftp;
  ftp.setServer(g.FTPServer);
  ftp.setUser(g.FTPUser);
  ftp.setPassword(password);
  ftp.setPassive(g.FTPPassive);
  // The callback captures this object, which is fine as the session is local and ends before
  // Upload returns.
  ftp.onStatus = [this](const QString& s) { note(s); };
  if (ftp.connect())
    note(QStringLiteral("Успешное соединение с сервером."));
  else
    note(QStringLiteral("Ошибка соединения с сервером."));
  // A blank folder setting means no change of folder, and the files go to where the login lands.
  if (!g.FTPDir.trimmed().isEmpty() && !ftp.cd(g.FTPDir.trimmed())) note(QStringLiteral("Ошибка при смене папки."));
  // The old copies are deleted before sending. The result is not looked at, because on a first
  // upload there is nothing to delete.
  ftp.remove(ResultFile);
  if (!ResultFile2.isEmpty()) ftp.remove(ResultFile2);
  note(QStringLiteral("Начало отправки данных."));
  // The second file is sent only after the first has gone through, so ok is true only when each
  // requested file arrived. If the first fails, the second is not tried.
  bool ok = ftp.put(fs::resolveNoCase(TempFile), ResultFile);
  if (ok) {
    note(QStringLiteral("Прайс-лист отправлен на сервер (1)."));
    if (!ResultFile2.isEmpty()) {
      ok = ftp.put(fs::resolveNoCase(TempFile2), ResultFile2);
      if (ok) note(QStringLiteral("Прайс-лист отправлен на сервер (2)."));
    }
  }
  if (!ok) note(QStringLiteral("Ошибка при передаче файла."));
  ftp.disconnect();
  note(QStringLiteral("Подключение к серверу закрыто."));
  return ok;
}

QByteArray OstVkLine(const Baz& b, double kol) {
  // Writes code, name, stock, p_c and mip, each followed by a semicolon, the last one included.
  // The name is in Windows-1251; digits and points have the same bytes in Latin-1, so the parts
  // fit in one line.
  return QByteArray::number(static_cast<qint64>(b.model())) + ';' + cp::toCp1251(StockFileName(b.name())) + ';' +
         FmtNumPoint(1, 3, kol).toLatin1() + ';' + FmtNumPoint(1, 2, b.p_c()).toLatin1() + ';' +
         FmtNumPoint(1, 3, b.mip()).toLatin1() + ";\r\n";
}

namespace {
// Posts a made file as "userfile" with its two plain fields; the lines of
// the windows' protocol.
bool sendFile(ServicePost& post, const QString& url, const QString& path, const QByteArray& name,
              const QByteArray& action, bool showReply, const Protocol& note) {
  QFile f(fs::resolveNoCase(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  // The whole file is read into memory and closed, so it is no longer held open during the
  // request.
  const QByteArray data = f.readAll();
  f.close();
  note(QStringLiteral("Начало отправки данных."));
  ServiceForm form;
  // The name goes out twice: as the value of the "file" field and as the file name of the
  // "userfile" part. The action tells the script what to do with it.
  form.plain("file", name).plain("action", action).file("userfile", QString::fromLatin1(name), data);
  const PostResult r = post.postUrl(url, form);
  if (!r.error.isEmpty()) note(r.error);
  // The reply is shown only for a successful request and only if the caller asked: the mini run
  // does, the discount run does not.
  if (showReply && r.ok) note(r.text);
  note(r.ok ? QStringLiteral("Прайс-лист отправлен на сервер.")
            : QStringLiteral("Ошибка при отправке прайс-листа на сервер."));
  return r.ok;
}
}  // namespace

bool RunPriceToMini(ServicePost& post, const QString& server, const Protocol& protocol) {
  const auto note = [&](const QString& s) {
    if (protocol) protocol(s);
  };
  if (server.trimmed().isEmpty()) {
    note(QStringLiteral("Необходимо задать сервер."));
    return false;
  }
  note(QStringLiteral("Подготовка данных началась."));
  const QString path = fs::joinPath(globals().DirTemp, QStringLiteral("\\ost-vk.zz"));
  // The text is gathered in memory first, so a storage that refuses the operation leaves an
  // earlier file untouched.
  QByteArray out;
  int lines = 0;
  // Unlike the web shop's run, the account and the minimum count are fixed here: the default
  // account and 1. Lines are added as the cards arrive, with no check for repeated codes.
  if (!cloudStorage().CollectGoods(globals().DefShSkl, 1, [&](const Baz& b, double kol) {
        out += OstVkLine(b, kol);
        ++lines;
      })) {
    note(QStringLiteral("Операция не поддерживается в этом режиме работы."));
    return false;
  }
  note(QStringLiteral("Подготовка данных завершена."));
  note(QStringLiteral("Обработка прайс-листа (1)"));
  makeFolderOf(path);
  QSaveFile f(fs::resolveNoCase(path));
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a short write
  // or a full disk leaves the previous file whole. The failure is thrown, unlike the other ones
  // here, which return false.
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
    throw std::runtime_error(("Ошибка записи файла " + path).toStdString());
  note(QStringLiteral("Обработка прайс-листа (") + QString::number(lines) + QLatin1Char(')'));
  note(QStringLiteral("Прайс-лист сформирован."));
  return sendFile(post, QStringLiteral("http://") + server.trimmed() + QStringLiteral("/save-ost.php"), path,
                  "ost-vk.zz", "save-ost", true, note);
}

bool RunPriceToDiscount(ServicePost& post, const Protocol& protocol) {
  const auto note = [&](const QString& s) {
    if (protocol) protocol(s);
  };
  // The setting is only tested for being blank here; the address itself comes from
  // ServicePost::Url below.
  if (globals().DiscountServer.trimmed().isEmpty()) {
    note(QStringLiteral("Необходимо задать сервер."));
    return false;
  }
  note(QStringLiteral("Подготовка данных началась."));
  const QString path = exportFile(QStringLiteral("price.zz"));
  makeFolderOf(path);
  CloudStorage& st = cloudStorage();
  // The storage writes this file itself, with the account names it supplies, so no cards pass
  // through here. If it fails, nothing is posted.
  if (!st.WritePriceZz(fs::resolveNoCase(path), st.PriceAccountNames())) {
    note(QStringLiteral("Ошибка чтения базы данных."));
    return false;
  }
  note(QStringLiteral("Подготовка данных завершена."));
  note(QStringLiteral("Прайс-лист сформирован."));
  return sendFile(post, ServicePost::Url(QStringLiteral("index.php")), path, "price.zz", "put", false, note);
}

}  // namespace lmw::web

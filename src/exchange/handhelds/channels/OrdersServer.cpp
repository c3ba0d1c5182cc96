#include "exchange/handhelds/channels/OrdersServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "exchange/handhelds/channels/ChannelFiles.h"
#include "exchange/handhelds/channels/PriceServer.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/SecretBox.h"

namespace lmw::reps {

namespace lmmini {

ini::IniFile globalIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini"))); }

sys::SecretBox box() { return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)); }

}  // namespace lmmini

QString LMMiniServer() {
  return lmmini::globalIni().readString(QStringLiteral("LMMini"), QStringLiteral("Server"), QString()).trimmed();
}
QString LMMiniPas() {
  return lmmini::box().open(lmmini::globalIni().readString(QStringLiteral("LMMini"), QStringLiteral("pas"), QString()));
}
void SetLMMiniPas(const QString& pas) {
  lmmini::globalIni().writeString(QStringLiteral("LMMini"), QStringLiteral("pas"), lmmini::box().seal(pas.trimmed()));
}

QString& SelMiniZFile() {
  static QString s;
  return s;
}

TLMMini::TLMMini(net::HttpClient& http) : http_(http) {
  const QString dir = fs::joinPath(globals().DirBase, QStringLiteral("LMMini"));
  QDir().mkpath(fs::resolveNoCase(dir));
  ZDir = fs::resolveNoCase(dir);
}

QString TLMMini::url() const { return (QStringLiteral("http://") + LMMiniServer() + QStringLiteral("/index.php")).left(255); }

QDateTime TLMMini::PurgeLimit(const QDateTime& now) { return QDateTime(now.addSecs(-120 * 3600).date(), QTime(0, 0)); }

void TLMMini::DeleteOldOrders(const QDateTime& now) const {
  const QDateTime limit = PurgeLimit(now);
  for (const QFileInfo& fi : QDir(ZDir).entryInfoList({QStringLiteral("*.zz")}, QDir::Files))
    if (fi.lastModified() < limit) QFile::remove(fi.absoluteFilePath());
}

QStringList TLMMini::DownloadOrders() {
  QStringList told;
  const QByteArray pas = LMMiniPas().toUtf8();
  auto form = [&](const char* action, const QString& file) {
    net::Form f;
    f.add("action", action).add("pas", pas).add("un", "user");
    if (!file.isEmpty()) f.add("file", file.toUtf8());
    f.add("dir", "zakaz");
    return f;
  };
  const net::Response list = http_.post(url(), form("list_cr", QString()));
  if (list.status != 200)
    throw net::HttpError(QStringLiteral("Ошибка соединения с сервером заказов (код %1)").arg(list.status));
  // The list goes through the temporary file as the names are read later.
  const QString tlist = fs::joinPath(globals().DirTemp, QStringLiteral("tlist.tmp"));
  QDir().mkpath(QFileInfo(tlist).absolutePath());
  WriteWholeFile(tlist, cp::toCp1251(QString::fromUtf8(list.body)));
  QFile f(tlist);
  QStringList lines;
  if (f.open(QIODevice::ReadOnly)) lines = cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'));
  for (QString name : lines) {
    name = name.trimmed();
    if (!name.contains(QLatin1Char('_')) || !name.contains(QStringLiteral(".zz"))) continue;
    // Never a path outside the orders folder, never a name cut short: such a
    // file is neither fetched nor deleted there.
    if (!PlainServerName(name)) {
      told << QStringLiteral("Недопустимое имя файла пропущено: ") + ShownServerName(name);
      continue;
    }
    try {
      const net::Response got = http_.post(url(), form("get", name));
      const QString path = fs::joinPath(ZDir, name);
      WriteWholeFile(path, got.body);
      const qint64 size = QFileInfo(path).size();
      const net::Response sz = http_.post(url(), form("getsize", name));
      bool ok = false;
      qint64 there = QString::fromUtf8(sz.body).trimmed().toLongLong(&ok);
      if (!ok) there = -2;
      // A copy that is not whole stays on the server for the next time.
      if (there == size) http_.post(url(), form("delete", name));
    } catch (const std::exception&) {
      // This order is fetched again at the next opening.
    }
  }
  return told;
}

std::vector<TRecMiniZ> TLMMini::ListOrderFiles() const {
  std::vector<TRecMiniZ> out;
  for (const QFileInfo& fi : QDir(ZDir).entryInfoList({QStringLiteral("*.zz")}, QDir::Files))
    out.push_back(TRecMiniZ::CreateNew(fi.fileName(), fi.absoluteFilePath(), fromQDateTime(fi.lastModified())));
  std::sort(out.begin(), out.end(), [](const TRecMiniZ& a, const TRecMiniZ& b) {
    if (a.Dat != b.Dat) return a.Dat > b.Dat;
    if (a.StNom != b.StNom) return a.StNom.toUtf8() < b.StNom.toUtf8();
    return a.Name < b.Name;
  });
  return out;
}

QStringList TLMMini::ShowOrder(const TRecMiniZ& z) const {
  QStringList memo;
  double total = 0;
  QFile f(fs::joinPath(ZDir, z.Name));
  if (f.open(QIODevice::ReadOnly)) {
    QString name;
    double code = -1, cen = 0, kol = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
      const QString line = QString::fromUtf8(raw);
      if (line.contains(QStringLiteral("<Baza>"))) {
        name.clear();
        code = -1;
        cen = kol = 0;
      } else if (line.contains(QStringLiteral("<Name>"))) {
        name = XmlTagValue(line).left(120);
      } else if (line.contains(QStringLiteral("<Code>"))) {
        bool ok = false;
        code = XmlTagValue(line).trimmed().toDouble(&ok);
        if (!ok) code = -1;
      } else if (line.contains(QStringLiteral("<Cen>"))) {
        bool ok = false;
        cen = XmlTagValue(line).trimmed().toDouble(&ok);
        if (!ok) cen = 0;
      } else if (line.contains(QStringLiteral("<Kol>"))) {
        bool ok = false;
        kol = XmlTagValue(line).trimmed().toDouble(&ok);
        if (!ok) kol = 0;
      } else if (line.contains(QStringLiteral("</Baza>"))) {
        memo << QString::asprintf("%7.7d", int(code)) + QLatin1Char(' ') + name.leftJustified(35, QLatin1Char(' '), true) +
                    FmtKolZero(10, 2, QStringLiteral("- "), kol) + FmtNumDash(10, 2, cen);
        total += kol * cen;
      }
    }
  }
  memo << QStringLiteral("---") << QStringLiteral("Сумма  : ") + QString::asprintf("%5.2f", total) << QStringLiteral("---")
       << QStringLiteral("IMEI   : ") + z.StID1 << QStringLiteral("SIM SN : ") + z.StID2;
  return memo;
}

}  // namespace lmw::reps

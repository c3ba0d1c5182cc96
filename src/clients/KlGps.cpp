/*
 * Moves client coordinates between the card store, a tracking service and text files. SendGPS
 * takes names and coordinates through the client directory and posts them over HTTP, while LoadGPS
 * works on the card file itself under the write lock and afterwards flags the directory's client
 * data as changed. The KML and map functions touch no store: they turn text into a coordinate pair
 * and a pair into an address. Numbers in the per-client files are read with the decimal separator
 * held in the program's globals.
 */
#include "clients/KlGps.h"

#include <QFile>
#include <QUrl>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/TextLines.h"
#include "clients/ClientStorage.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

// Values are trimmed and a missing key reads as an empty string, so later code tests for blank, as
// GpsMapUrl does with the map page.
GpsSettings ReadGpsSettings(const ini::IniFile& ini) {
  const QString sec = QStringLiteral("GPS");
  GpsSettings s;
  s.ControlHost = ini.readString(sec, QStringLiteral("ControlHost"), QString()).trimmed();
  s.MapPage = ini.readString(sec, QStringLiteral("MapPage"), QString()).trimmed();
  s.SenderId = ini.readString(sec, QStringLiteral("SenderId"), QString()).trimmed();
  s.UserId = ini.readString(sec, QStringLiteral("UserId"), QString()).trimmed();
  return s;
}

namespace {

// The charset of the reply picks the decoder; with any label but utf-8, or none, the bytes are
// read as Windows-1251.
QString replyText(const net::Response& r) {
  if (r.charset.compare("utf-8", Qt::CaseInsensitive) == 0) return QString::fromUtf8(r.body);
  return cp::fromCp1251(r.body);
}

void showReply(bool ok, const QString& text) {
  ShowMessage({ok ? QStringLiteral("Сообщение") : QStringLiteral("Ошибка"), text, MsgIcon::Information});
}

// A number as the program's settings write it; false when it is none.
bool readNumber(const QString& text, double& v) {
  QString t = text.trimmed();
  if (t.isEmpty()) return false;
  const QChar sep = globals().DecimalSeparator;
  if (sep != QLatin1Char('.')) {
    // A point is refused when the separator is another character: with a comma set, "55,75" gives
    // 55.75 but "55.75" is no number.
    if (t.contains(QLatin1Char('.'))) return false;
    t.replace(sep, QLatin1Char('.'));
  }
  bool ok = false;
  const double d = t.toDouble(&ok);
  // V is written on success alone, so a failed parse leaves the caller's value as it was.
  if (ok) v = d;
  return ok;
}

}  // namespace

int SendGPS(const GpsSettings& s, net::HttpClient& http) {
  TKlientDir& d = KlientDir();
  d.StGBufKlSetData();
  std::vector<int32_t> codes;
  // The codes are gathered before the first request, so the loop that posts and shows messages
  // holds no pointer into the buffer.
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = d.StGBufKl.As<TKlElemOpt>(i);
    if (!e->Name.trimmed().isEmpty()) codes.push_back(e->Kod);
  }
  const QString url = net::serverUrl(s.ControlHost, QStringLiteral("savepos.php"));
  KlProgress progress;
  int sent = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    progress.set(int(i + 1), int(codes.size()), 1, 1);
    const Pk k = d.AttrKS(codes[i]);
    if (!(k.gN() > 0 && k.gE() > 0)) continue;
    net::Form form;
    // Name and region go out in Windows-1251, the identifiers in UTF-8; the formatted coordinates
    // are trimmed so that no padding is sent.
    form.add("action", "savepos")
        .add("imei", s.SenderId.toUtf8())
        .add("code", QByteArray::number(k.kod()))
        .addText("name", k.name().trimmed(), "windows-1251")
        .add("lat", FmtNumDash(1, 5, k.gN()).trimmed().toUtf8())
        .add("lon", FmtNumDash(1, 5, k.gE()).trimmed().toUtf8())
        .add("user_id", s.UserId.toUtf8())
        .addText("region", globals().BaseName, "windows-1251");
    // Counted before the post, so a request that fails counts too.
    ++sent;
    try {
      const net::Response r = http.post(url, form);
      showReply(r.status == 200, replyText(r));
    } catch (const net::HttpError& e) {
      showReply(false, e.text());
    } catch (const std::exception& e) {
      showReply(false, QString::fromUtf8(e.what()));
    }
  }
  return sent;
}

int LoadGPS(const QString& folder) {
  if (clientStorage().refuseCardFileService()) return 0;
  int changed = 0;
  {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    KlProgress progress;
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    const qint64 n = f.count();
    for (qint64 i = kFirstClient; i < n; ++i) {
      progress.set(int(i - kFirstClient + 1), int(n - kFirstClient), 1, 1);
      Pk k = f.read(i);
      const QString file = folder + QLatin1Char('/') + QString::number(k.kod()) + QStringLiteral(".txt");
      // The file is named by the code stored in the record, while the write below goes back to
      // position i.
      if (k.kod() < kFirstClient || !QFile::exists(file)) continue;
      QStringList lines;
      if (!ReadTextLines(file, lines)) continue;
      // value() yields an empty string for a missing line or field, so a short or empty file
      // changes no coordinate. With a comma as separator, "a;b;55,75;37,62" sets 55.75 and 37.62.
      const QStringList parts = lines.value(0).split(QLatin1Char(';'));
      double v = 0;
      if (readNumber(parts.value(2), v)) k.setGN(v);
      if (readNumber(parts.value(3), v)) k.setGE(v);
      f.write(i, k);
      // Counts a client whose file could be read, even when neither field was a number.
      ++changed;
    }
  }
  KlientDir().FlagWriteKl = true;
  return changed;
}

bool KmlCoordinates(const QStringList& lines, QString& lat, QString& lon) {
  QString la, lo;
  bool found = false;
  auto between = [](const QString& line, const QString& open, const QString& close, QString& out) {
    // A line without both tags leaves Out alone; a closing tag that does not follow some text
    // empties it.
    const qsizetype a = line.indexOf(open);
    const qsizetype b = line.indexOf(close);
    if (a < 0 || b < 0) return;
    const qsizetype from = a + open.size();
    out = b > from ? line.mid(from, b - from) : QString();
  };
  for (const QString& raw : lines) {
    // Lowering the case lets the tags match however they are written; text after the first 255
    // characters is not searched.
    const QString line = raw.left(255).toLower();
    between(line, QStringLiteral("<longitude>"), QStringLiteral("</longitude>"), lo);
    between(line, QStringLiteral("<latitude>"), QStringLiteral("</latitude>"), la);
    if (!la.trimmed().isEmpty() && !lo.trimmed().isEmpty()) {
      lat = la;
      lon = lo;
      found = true;
    }
  }
  return found;
}

bool LoadKmlFile(const QString& path, QString& lat, QString& lon) {
  QStringList lines;
  if (!ReadTextLines(path, lines)) return false;
  return KmlCoordinates(lines, lat, lon);
}

QString GpsMapUrl(const QString& mapPage, const QString& lat, const QString& lon) {
  const QString la = lat.trimmed(), lo = lon.trimmed();
  if (mapPage.trimmed().isEmpty() || la.isEmpty() || lo.isEmpty() || la == QLatin1String("0") ||
      lo == QLatin1String("0"))
    return {};
  // Encoding keeps a decimal comma from standing raw in the query: "55,75" is sent as "55%2C75".
  return mapPage.trimmed() + QStringLiteral("?lat=") + QString::fromLatin1(QUrl::toPercentEncoding(la)) +
         QStringLiteral("&lon=") + QString::fromLatin1(QUrl::toPercentEncoding(lo));
}

QChar CoordKeyChar(QChar typed) {
  if (typed == QLatin1Char(',') || typed == QLatin1Char('.')) return globals().DecimalSeparator;
  return typed;
}

}  // namespace lmw

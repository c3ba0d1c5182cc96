/*
 * Sends a price list to a web server and brings handheld orders back, with each request a form
 * posted to the one index.php address. MakePriceFile writes the stock to TempFile, which
 * SendPriceToServer then posts, so the first must have run before the second. LoadOrdersFromServer
 * writes the fetched orders into DirIn, and RefreshOrderList lists what lies there. ReadOrderFile
 * is the parser behind both the list's summaries and the invoice fill. The owner has to set Server
 * before a request, since the constructor does not take it from the settings.
 */
#include "exchange/handhelds/channels/PriceServer.h"

#include "exchange/handhelds/channels/ChannelFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <unordered_map>


#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "model/goods/BzElem.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::reps {

namespace pricesrv {

const char* kDefaultHost = "localhost";
const QString kConnError = QStringLiteral("Ошибка соединения с сервером. Проверьте наличие соединения с интернет.");

// Built anew for each call, so no settings are kept in memory between a read and a write here.
ini::IniFile globalIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini"))); }

// A number of the order file: "," or "." as the mark, 0 when it is none.
double orderNumber(const char* text) {
  // "12,50" becomes "12.50" and gives 12.5, while a text with a blank inside, such as "1 200",
  // does not convert and gives 0.
  bool ok = false;
  const double v = QString::fromUtf8(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok ? v : 0;
}
// Takes whole numbers only: "15" gives 15, but "15.0", an empty text or one beyond the int range
// gives 0.
int32_t orderInt(const char* text) {
  bool ok = false;
  const int v = QString::fromUtf8(text).trimmed().toInt(&ok);
  return ok ? v : 0;
}
// pugixml gives an empty string for a missing element, so an absent field and an empty one read
// the same.
QString orderText(pugi::xml_node n, const char* name) { return QString::fromUtf8(n.child_value(name)).trimmed(); }

}  // namespace pricesrv

using pricesrv::globalIni;
using pricesrv::kConnError;
using pricesrv::kDefaultHost;
using pricesrv::orderInt;
using pricesrv::orderNumber;
using pricesrv::orderText;

QString PriceServerHost() {
  return globalIni().readString(QStringLiteral("Hub"), QStringLiteral("PriceServer"), QString::fromLatin1(kDefaultHost));
}
void SetPriceServerHost(const QString& host) {
  globalIni().writeString(QStringLiteral("Hub"), QStringLiteral("PriceServer"), host.trimmed());
}
QString PriceServerPas() {
  // Opened with the box of the same common folder that SetPriceServerPas seals with; the two must
  // keep to one folder and one key name.
  const QString stored = globalIni().readString(QStringLiteral("Hub"), QStringLiteral("PriceServerPas"), QString());
  return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).open(stored);
}
void SetPriceServerPas(const QString& pas) {
  globalIni().writeString(QStringLiteral("Hub"), QStringLiteral("PriceServerPas"),
                          sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)).seal(pas.trimmed()));
}

QStringList SplitServerList(const QByteArray& reply) {
  const QString text = QString::fromLocal8Bit(reply).replace(QLatin1Char(';'), QLatin1Char(','));
  QStringList out;
  QString cur;
  bool quoted = false;
  for (QChar c : text) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (!quoted && (c == QLatin1Char(',') || c.isSpace())) {
      // Separators in a row, such as a comma and a blank, end one name and add no empty ones.
      if (!cur.isEmpty()) out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last name has no separator after it, so it is added here.
  if (!cur.isEmpty()) out << cur;
  out.sort();
  return out;
}

bool PlainServerName(const QString& name) {
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name.contains(QStringLiteral("..")) || name.contains(QLatin1Char(':')))
    return false;
  // A NUL cuts the local name short, so two server files would land on one;
  // no other control character belongs in a file name either.
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control) return false;
  return true;
}

// A line feed comes out as \x0a, so a name from the server cannot break a log line in two.
QString ShownServerName(const QString& name) {
  QString out;
  for (const QChar c : name)
    out += c.category() == QChar::Other_Control ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                                : QString(c);
  return out;
}

// Returns the defaults with complete false when the file does not open or is not well-formed XML.
// Missing elements do not count as a failure: they leave empty texts, zeros or no rows.
OrderRead ReadOrderFile(const QString& file) {
  OrderRead r;
  pugi::xml_document doc;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return r;
  const QByteArray bytes = f.readAll();
  if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()))) return r;
  pugi::xml_node root = doc.document_element();
  pugi::xml_node head = root.child("Head");
  r.ShopName = orderText(head, "ShopName");
  r.Prim = orderText(head, "Prim1");
  r.ZakazNum = orderInt(head.child_value("ZakazNum"));
  // Without a "Tables" element the null node has no children, so the loop simply does not run.
  for (pugi::xml_node t : root.child("Tables").children("Table"))
    r.Rows.push_back(TRecZRow::CreateNew(orderInt(t.child_value("Code")), orderText(t, "Name"),
                                         orderNumber(t.child_value("SelCount")), orderNumber(t.child_value("Cen"))));
  // Set last, after both early returns, so it is true only for a file that was parsed.
  r.complete = true;
  return r;
}

TMobilKolvet::TMobilKolvet(net::HttpClient& http) : http_(http) {
  TempFile = fs::joinPath(globals().DirTemp, QStringLiteral("price.zz"));
  DirIn = fs::joinPath(globals().DirBase, QStringLiteral("TArhiv/_In"));
  QDir().mkpath(fs::resolveNoCase(DirIn));
  // Resolved once more now that the folder has been made, and kept, since the order writes and the
  // listing use DirIn as it stands.
  DirIn = fs::resolveNoCase(DirIn);
}

// Worked out at each request, so a change of Server takes effect with the next one.
QString TMobilKolvet::url() const { return net::serverUrl(Server.trimmed(), QStringLiteral("/index.php")); }

void TMobilKolvet::MakePriceFile() {
  pugi::xml_document doc;
  pugi::xml_node root = NewDataDoc(doc, "DataSet");
  // The callback runs once per card and account with stock above 0.001, so goods held in two
  // accounts give two rows with the same code, each with its own OstCount.
  handheldStorage().ForEachPriceStock([&](const Baz& b, double kol) {
    pugi::xml_node n = root.append_child("Row");
    AddText(n, "Name", TrimStrMode(b.name(), 5));
    AddText(n, "Code", FmtNumPoint(1, 0, b.model()));
    AddText(n, "BarCode", b.name6().trimmed());
    AddText(n, "OstCount", FmtNumPoint(1, 0, kol));
    AddText(n, "Cen", FmtNumPoint(3, 2, b.p_c()).trimmed());
  });
  QDir().mkpath(QFileInfo(TempFile).absolutePath());
  WriteWholeFile(TempFile, DataDocBytes(doc));
}

bool TMobilKolvet::SendPriceToServer() {
  if (!QFileInfo::exists(TempFile)) return false;
  log(QStringLiteral("Начало отправки данных."));
  // Stays 0 when reading the file or posting it throws; the exception is logged and the common
  // failure line below still follows.
  int status = 0;
  try {
    QFile f(TempFile);
    if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), TempFile, 0);
    net::Form form;
    form.add("file", "price.zz").add("action", "put").add("pas", PriceServerPas().toUtf8()).add("dir", "price");
    form.addFile("userfile", QStringLiteral("price.zz"), f.readAll(), "application/octet-stream");
    status = http_.post(url(), form).status;
  } catch (const std::exception& e) {
    log(QString::fromUtf8(e.what()));
  }
  log(status == 200 ? QStringLiteral("Прайс-лист отправлен на сервер.")
                    : QStringLiteral("Ошибка при отправке прайс-листа на сервер."));
  return status == 200;
}

// Returns 0 both when the list cannot be had and when there is nothing to fetch; only the log
// tells the two apart.
int TMobilKolvet::LoadOrdersFromServer() {
  const QByteArray pas = PriceServerPas().toUtf8();
  net::Response list;
  try {
    net::Form form;
    form.add("action", "list").add("dir", "zakaz").add("pas", pas);
    list = http_.post(url(), form);
  } catch (const std::exception& e) {
    log(QString::fromUtf8(e.what()));
  }
  if (list.status != 200) {
    log(kConnError);
    return 0;
  }
  int count = 0;
  for (const QString& name : SplitServerList(list.body)) {
    log(ShownServerName(name));
    if (!name.contains(QStringLiteral(".zz"))) continue;
    // A name that could leave the orders folder is never fetched.
    if (!PlainServerName(name)) {
      log(QStringLiteral("Недопустимое имя файла пропущено: ") + ShownServerName(name));
      continue;
    }
    // The try stands inside the loop, so an order that fails is logged and the next names are
    // still fetched.
    try {
      net::Form get;
      get.add("action", "get").add("dir", "zakaz").add("pas", pas).add("file", name.toUtf8());
      const net::Response r = http_.post(url(), get);
      if (r.status != 200) {
        log(kConnError);
        continue;
      }
      // Written before the server's copy goes.
      WriteWholeFile(fs::joinPath(DirIn, name), r.body);
      // Anything thrown by the fetch or the write above jumps past this request, which leaves the
      // order on the server for a later run.
      net::Form del;
      del.add("action", "delete").add("dir", "zakaz").add("pas", pas).add("file", name.toUtf8());
      http_.post(url(), del);
      ++count;
    } catch (const std::exception& e) {
      log(QString::fromUtf8(e.what()));
    }
  }
  log(QStringLiteral("Получено ") + QString::number(count) + QStringLiteral(" заказов"));
  return count;
}

std::optional<TRecZF> TMobilKolvet::ReadOrderSummary(const QString& FileName) {
  const OrderRead o = ReadOrderFile(FileName);
  // A well-formed file with no rows is complete too, so the rows are tested as well; such a file
  // never reaches the order list.
  if (!o.complete || o.Rows.empty()) return std::nullopt;
  double kol = 0, sum = 0;
  // Rows of 2 at 10.50 and 1 at 5.00 give a quantity of 3 and a sum of 26.
  for (const TRecZRow& r : o.Rows) {
    kol += r.Kol;
    sum += r.Kol * r.Cen;
  }
  return TRecZF::CreateNew(o.ZakazNum, FileName, o.ShopName, o.Prim, kol, sum, int32_t(o.Rows.size()));
}

// Names differing only in case count as one operator, and within it order 12 comes before order 7.
// The file name settles the remaining ties, so the list does not change its order from one refresh
// to the next.
bool OrderBefore(const TRecZF& a, const TRecZF& b) {
  if (const int c = QString::compare(a.NabName, b.NabName, Qt::CaseInsensitive); c != 0) return c < 0;
  if (a.ZNum != b.ZNum) return a.ZNum > b.ZNum;
  return a.FName < b.FName;
}

std::vector<TRecZF> TMobilKolvet::RefreshOrderList() const {
  std::vector<TRecZF> out;
  for (const QFileInfo& fi : QDir(DirIn).entryInfoList({QStringLiteral("*.zz")}, QDir::Files))
    if (auto z = ReadOrderSummary(fi.absoluteFilePath())) out.push_back(*z);
  std::sort(out.begin(), out.end(), OrderBefore);
  return out;
}

namespace {
// Relaxed order is enough, because this is a bare count and no other data is published through it.
std::atomic<int64_t> g_orderGoodsLooked{0};
}  // namespace

int64_t TMobilKolvet::OrderGoodsLookedAt() { return g_orderGoodsLooked.load(std::memory_order_relaxed); }

QStringList TMobilKolvet::FillInvoiceFromOrder(const QString& FileName, TNaklNal& nk) {
  // What could be read is used: at worst no lines, number 0, no note.
  const OrderRead o = ReadOrderFile(FileName);
  // The number, a blank and the note share 20 characters: number 1234 leaves 15 for the note, and
  // the rest is cut.
  nk.zn.setPrim((QString::number(o.ZakazNum) + QLatin1Char(' ') + o.Prim).left(20));
  nk.ZagRefresh();
  // Has to come before the walk below: firstOf keeps positions in this list, so the list must not
  // be refilled or reordered until the order's lines are applied.
  nk.StGBazaSetData();
  QStringList missing;
  TStGCollect& g = nk.StGBaza();
  // The first batch of each code, found in one walk of the goods list, not
  // one walk for every line of the order.
  std::unordered_map<int64_t, int> firstOf;
  // try_emplace leaves an existing entry alone, so with one code at positions 3 and 8 the map
  // keeps 3.
  for (int i = 0; i < g.Count(); ++i) firstOf.try_emplace(int64_t(g.As<TBzElem>(i)->b.model()), i);
  g_orderGoodsLooked.fetch_add(g.Count(), std::memory_order_relaxed);
  for (const TRecZRow& l : o.Rows) {
    const auto at = firstOf.find(l.Code);
    const bool found = at != firstOf.end();
    if (found) {
      TBzElem& e = *g.As<TBzElem>(at->second);
      // Added rather than set, so two order lines of the same code, 2 and 3, raise the selection
      // by 5. The price comes from the goods card, not from the order.
      e.KolSel += l.Kol;
      e.CenSel = e.b.p_c();
      e.SekSel = e.b.sek();
      e.KeySel = true;
    }
    if (!found)
      missing << QStringLiteral("Товар ") + l.TovName + QStringLiteral(" [") + QString::number(l.Code) +
                     QStringLiteral("]  не найден в списке.");
  }
  // Called once after all the lines, when the selection is complete; the header is refreshed again
  // after it.
  nk.BazaToBody();
  nk.ZagRefresh();
  return missing;
}

void TMobilKolvet::MoveOrderToArchive(const QString& FileName) {
  // The day is taken from the clock at the moment of the move, so the folder follows the day of
  // archiving, not that of the order.
  DirArh = fs::joinPath(globals().DirBase,
                        QStringLiteral("TArhiv/") + sys::clock().today().toString(QStringLiteral("yyyy_MM_dd")));
  QDir().mkpath(fs::resolveNoCase(DirArh));
  const QString to = fs::joinPath(fs::resolveNoCase(DirArh), QFileInfo(FileName).fileName());
  // A name already in the archive is never overwritten: the exception leaves the order where it
  // was.
  if (QFileInfo::exists(to) || !QFile::rename(FileName, to))
    throw fs::IoError(QStringLiteral("Не удалось переместить заказ в архив"), to, 0);
}

}  // namespace lmw::reps

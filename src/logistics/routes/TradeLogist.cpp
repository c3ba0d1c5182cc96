/*
 * Writes the invoices of a period to an AML exchange file, and turns route files found in the same
 * format into printable route sheets. The export walks the invoices twice, first for the shops and
 * then for the tasks, and gathers on the way the shops and goods that later sections list. Once
 * stored, the file is entered in the folder's catalogue. In the other direction
 * TradeLogistRouteFiles finds the files of a day, ReadTradeLogistRoutes gives their routes and the
 * stop of each client, and TradeLogistRouteSheet needs both to build the text. Files that cannot
 * be read or written throw fs::IoError.
 */
#include "logistics/routes/TradeLogist.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <set>
#include <tuple>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "logistics/LogisticsStorageImpl.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

// These characters delimit names and values in the format; a ">" inside a caption would end the
// value early for AmlValue. Each is replaced by one blank, so the length stays the same.
QString AmlCleanText(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c == u'(' || c == u')' || c == u'#' || c == u'<' || c == u'>' || c == u'\t' || c == u'/' || c == u'\\') c = u' ';
  return r;
}

// From "SHOP(3) <1207>" mode 2 takes "3" and any other mode "1207". A missing bracket gives an
// empty string, just as an empty value does, so callers cannot tell the two apart.
QString AmlValue(const QString& line, int mode) {
  const QChar open = mode == 2 ? u'(' : u'<', close = mode == 2 ? u')' : u'>';
  const qsizetype a = line.indexOf(open);
  if (a < 0) return {};
  const qsizetype b = line.indexOf(close, a + 1);
  if (b < 0) return {};
  return line.mid(a + 1, b - a - 1);
}

namespace {

QString ymd(TDateTime d) { return toQDate(d).toString(QStringLiteral("yyyyMMdd")); }

QString inFolder(const QString& dir, const QString& name) { return fs::joinPath(dir, QStringLiteral("\\") + name); }

// The flag chooses both the mark and the encoding, so a file read by readLines can be written back
// in the encoding it had. The old file stays in place until commit succeeds.
void writeLines(const QString& path, const QStringList& lines, bool utf8Bom) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  QByteArray b = utf8Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  for (const QString& l : lines) b += (utf8Bom ? l.toUtf8() : cp::toCp1251(l)) + "\r\n";
  f.write(b);
  if (!f.commit()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
}

// The lines of a text file as read (Windows-1251 unless a byte-order mark
// says UTF-8).
QStringList readLines(const QString& path, bool* utf8 = nullptr) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Не удалось прочитать файл ") + path, path, 0);
  QByteArray b = f.readAll();
  const bool bom = b.startsWith("\xEF\xBB\xBF");
  if (utf8) *utf8 = bom;
  const QString text = bom ? QString::fromUtf8(b.mid(3)) : cp::fromCp1251(b);
  QStringList lines = text.split(QLatin1Char('\n'));
  // Splitting at "\n" and dropping a "\r" at the end accepts both kinds of line ending; writeLines
  // puts "\r\n" back.
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  // The line break that closes the file leaves an empty last piece. Without dropping it, every
  // reading and writing back would add an empty line.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QString n5(double v) { return DblToStr1d5(v); }

// The additional address takes precedence over the main one when it is more than blanks.
QString captionOf(const Pk& k) {
  const QString adr = k.DopAdres().trimmed().isEmpty() ? k.adress().trimmed() : k.DopAdres().trimmed();
  return k.name().trimmed() + QStringLiteral(" [") + adr + QLatin1Char(']');
}

// The one test both passes of the export use; they must agree, or a task could name a shop that
// was not written. A filter of -1 lets every value through.
bool exported(const Naklad_1& z, const TradeLogistExport& e) {
  if (z.n() < 1 || !z.f1() || !z.f2()) return false;
  if (e.sh != -1 && z.h() != e.sh) return false;
  const TDateTime d = EncodeDateSafe(z.d(), z.m(), 2000 + z.g());
  // The start of the period belongs to it and the end does not: an invoice dated on the day "to"
  // is left out, so a single day is asked for as that day and the next.
  if (d < e.from || !(d < e.to)) return false;
  return e.prov == -1 || z.prov() == e.prov;
}

}  // namespace

// Takes the first free number, so earlier exports of the same period stay: with files ending in
// "-1.aml" and "-2.aml" present, the new one ends in "-3.aml".
QString TradeLogistFileName(const QString& exDir, TDateTime from, TDateTime to) {
  const QString stem = ymd(from) + QLatin1Char('-') + ymd(to) + QLatin1Char('-');
  int k = 1;
  while (k < 10001 && QFile::exists(inFolder(exDir, stem + QString::number(k) + QStringLiteral(".aml")))) ++k;
  return stem + QString::number(k) + QStringLiteral(".aml");
}

// The sections go out in the order shops, tasks, goods, parameters, routes, vehicles. All lines
// are gathered in memory first, so an error while reading invoices leaves no half-written file.
// Returns the name without the folder.
QString WriteTradeLogistExport(const TradeLogistExport& e) {
  KlientCardsKept cards;  // each client's card read once for the run
  const QString name = TradeLogistFileName(e.exDir, e.from, e.to);
  QStringList out{QStringLiteral("<HEAD>"), QStringLiteral(" DATATYPE <RAZVOZ>"), QStringLiteral(" AUTHOR <Лисмар>"),
                  QStringLiteral("</HEAD>"), QString(), QStringLiteral("<DATA>")};
  // Ordered as text, so shop "10" comes before "9". The same order numbers the shops of the route
  // "БЕЗ МАРШРУТА" below.
  std::set<QString> shops;                 // by code as text
  std::map<QString, QString> goods;        // code as text -> caption
  QStringList tasks;
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    const qint64 n = hz.count();
    for (qint64 i = 0; i < n; ++i) {
      const Naklad_1 z = hz.read(i);
      // A shop is written once, at its first matching invoice, so the remarks in its caption are
      // those of that invoice and later ones add nothing.
      if (!exported(z, e) || shops.count(QString::number(z.kod()))) continue;
      shops.insert(QString::number(z.kod()));
      Pk k;
      AttrKS(z.kod(), k);
      out << QStringLiteral(" <SHOP(%1)>").arg(z.kod())
          << QStringLiteral("  CAPTION <") + AmlCleanText(ShortText(captionOf(k) + QLatin1Char(' ') + z.prim() +
                                                                    QLatin1Char(' ') + z.prim2())) + QLatin1Char('>')
          << QStringLiteral("  ADDR <") + AmlCleanText(k.adress()) + QLatin1Char('>') << QStringLiteral("  RAZVOZ <1>");
      // Longitude goes first, then latitude, with six decimals and a point whatever the system's
      // locale. A zero in either means the card has no point, and the line is left out.
      if (k.gN() != 0 && k.gE() != 0)
        out << QStringLiteral("  COORD <") + QString::asprintf("%.6f", k.gE()) + QLatin1Char(',') +
                   QString::asprintf("%.6f", k.gN()) + QLatin1Char('>');
      out << QStringLiteral(" </SHOP>") << QString();
    }
    for (qint64 i = 0; i < n; ++i) {
      const Naklad_1 z = hz.read(i);
      if (!exported(z, e)) continue;
      Pk k;
      AttrKS(z.kod(), k);
      double sum = 0, wgh = 0, vol = 0;
      // Held back until the invoice's lines are read, because the task's totals stand before its
      // items in the file.
      QStringList items;
      for (const Prihod_2& t : ReadDocumentLines(tl, z)) {
        // The totals pass through StoreReal48 after every addition and not once at the end. Moving
        // it out of the loop could change the last digits of the sums.
        sum = StoreReal48(sum + t.kol() * t.czg());
        wgh = StoreReal48(wgh + t.kol() * t.kmp2());
        vol = StoreReal48(vol + t.kol() * t.vol());
        const QString code = QString::number(static_cast<long long>(t.nn()));
        // A good met in several invoices keeps the caption of its first line.
        if (!goods.count(code)) goods[code] = TrimStrMode(t.name(), 5);
        items << QStringLiteral("   <TASKITEM()>") << QStringLiteral("    ITEM <") + code + QLatin1Char('>')
              << QStringLiteral("    PRICE <") + n5(t.czg()) + QLatin1Char('>')
              << QStringLiteral("    AMOUNT <") + n5(t.kol()) + QLatin1Char('>')
              << QStringLiteral("    UNIT <") + AmlCleanText(t.name7()) + QLatin1Char('>')
              << QStringLiteral("    SUM <") + n5(t.kol() * t.czg()) + QLatin1Char('>') << QStringLiteral("   </TASKITEM>");
      }
      out << QStringLiteral(" <TASK(%1)>").arg(z.n()) << QStringLiteral("  SHOP <%1>").arg(z.kod())
          << QStringLiteral("  CAPTION <РасходнаяНакладная № %1 от ").arg(z.n()) +
                 toQDate(EncodeDateSafe(z.d(), z.m(), 2000 + z.g())).toString(QStringLiteral("dd.MM.yyyy")) +
                 QLatin1Char(' ') + AmlCleanText(k.name()) + QLatin1Char('>')
          << QStringLiteral("  TYPE <PUT>") << QStringLiteral("  PARAM(SUM) <") + n5(sum) + QLatin1Char('>')
          << QStringLiteral("  PARAM(WGH) <") + n5(wgh) + QLatin1Char('>')
          << QStringLiteral("  PARAM(VOL) <") + n5(vol) + QLatin1Char('>') << items << QStringLiteral(" </TASK>")
          << QString();
    }
  });
  // Written after the tasks because the second pass fills this list; std::map gives the goods in
  // the text order of their codes.
  for (const auto& [code, caption] : goods)
    out << QStringLiteral(" <ITEM(") + code + QStringLiteral(")>") << QStringLiteral("  CAPTION <") + AmlCleanText(caption) + QLatin1Char('>')
        << QStringLiteral(" </ITEM>") << QString();
  const char* const params[3][3] = {{"SUM", "Сумма", "руб"}, {"WGH", "Вес", "кг"}, {"VOL", "Объем", "м3"}};
  for (const auto& p : params)
    out << QStringLiteral(" <PARAM(%1)>").arg(QLatin1String(p[0])) << QStringLiteral("  CAPTION <") + QString::fromUtf8(p[1]) + QLatin1Char('>')
        << QStringLiteral("  MEASURE <") + QString::fromUtf8(p[2]) + QLatin1Char('>') << QStringLiteral("  FORMAT <Ч15.2>")
        << QStringLiteral(" </PARAM>") << QString();
  // Every exported shop starts on the route for those without one, numbered from 1. The route for
  // goods not to be delivered starts empty.
  out << QStringLiteral(" <MARSHRUT(NULL)>") << QStringLiteral("  CAPTION <БЕЗ МАРШРУТА>") << QStringLiteral("  COLOR <1>");
  int pos = 0;
  for (const QString& s : shops) out << QStringLiteral("  SHOP(%1) <").arg(++pos) + s + QLatin1Char('>');
  out << QStringLiteral(" </MARSHRUT>") << QString();
  out << QStringLiteral(" <MARSHRUT(DELETED)>") << QStringLiteral("  CAPTION <НЕ ДОСТАВЛЯТЬ>") << QStringLiteral("  COLOR <26>")
      << QStringLiteral(" </MARSHRUT>") << QString();
  // The month of the clock, not of the exported period: the vehicles' state below is given for the
  // month in which the export is made.
  const QString month = sys::clock().now().date().toString(QStringLiteral("yyyyMM"));
  const auto& cars = namedLists().CarNames;
  // The vehicle's number is its place in the list of names, counted from 1. Empty places are
  // skipped without moving the others, so the number still finds the name at CarNames[number - 1],
  // as the route sheet does.
  for (int c = 1; c <= 200; ++c) {
    if (cars[size_t(c - 1)].Nom() < 1) continue;
    out << QStringLiteral(" <VEHICLE(%1)>").arg(c)
        << QStringLiteral("  CAPTION <") + AmlCleanText(cars[size_t(c - 1)].Name().trimmed()) + QLatin1Char('>')
        << QStringLiteral("  GOSNUMBER <->") << QStringLiteral("  PARAM_MAX(SUM) <1000000>")
        << QStringLiteral("  PARAM_MAX(WGH) <1200>") << QStringLiteral("  PARAM_MAX(VOL) <10>")
        << QStringLiteral("  STATE(") + month + QStringLiteral(") <") + QString(31, QLatin1Char('1')) + QLatin1Char('>')
        << QStringLiteral(" </VEHICLE>") << QString();
  }
  out << QStringLiteral("</DATA>");
  writeLines(inFolder(e.exDir, name), out, false);
  // Follows the writing on purpose: if that throws, the catalogue does not name a file that is not
  // there. If this step throws, the export itself is already stored.
  AddTradeLogistCatalogueEntry(e.exDir, name);
  return name;
}

// Does nothing when the folder has no catalogue; none is created here.
void AddTradeLogistCatalogueEntry(const QString& exDir, const QString& fileName) {
  const QString path = inFolder(exDir, QStringLiteral("files.aml"));
  if (!QFile::exists(path)) return;
  bool utf8 = false;
  QStringList lines = readLines(path, &utf8);
  // Searched from the end, so the entry goes before the last closing line and after the files
  // entered earlier. If there is no such line, the lines are written back without an entry.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    if (lines[i].trimmed().compare(QStringLiteral("</DATA>"), Qt::CaseInsensitive) != 0) continue;
    const QDateTime now = sys::clock().now();
    const QStringList entry{QStringLiteral(" <DATAFILE(") + fileName + QStringLiteral(")>"),
                     QStringLiteral("  FIXEDDATE <") + now.toString(QStringLiteral("dd.MM.yy hh:mm")) + QLatin1Char('>'),
                     QStringLiteral("  ACTUALDATE <") + now.date().toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char('>'),
                     QStringLiteral("  AUTHOR <Лисмар>"), QStringLiteral(" </DATAFILE>"), QString()};
    // Inserted from last to first at the same index, each pushing the previous one down, which
    // leaves the entry in its proper order.
    for (qsizetype k = entry.size() - 1; k >= 0; --k) lines.insert(i, entry[k]);
    break;
  }
  writeLines(path, lines, utf8);
}

// Goes through the lines once, with two states: inside a route and inside a task. While a route is
// open its lines are judged as route lines only, so SHOP there is a stop, whereas in a task it is
// the client of the invoice.
TradeLogistRoutes ReadTradeLogistRoutes(const QString& path) {
  TradeLogistRoutes out;
  bool open = false;
  TRecMarsh cur;
  std::vector<std::pair<QString, QString>> stops;
  // Runs parallel to out.routes: both grow together when a route closes, and the same index links
  // them in the last loop.
  std::vector<std::vector<int32_t>> shopsOf;  // per kept route
  int32_t task = 0, shop = 0;
  // Kept as pairs until all routes are known. A task then goes to each route that holds its shop:
  // invoices 15 and 18 make DocStr "15;18;".
  std::vector<std::pair<int32_t, int32_t>> tasks;  // invoice, shop
  bool inTask = false;
  for (const QString& raw : readLines(path)) {
    // The upper-case copy serves only to recognise the line; values are taken from the raw one, so
    // captions keep their case.
    const QString u = raw.trimmed().toUpper();
    if (u.contains(QStringLiteral("</MARSHRUT>"))) {
      // A route without shops is dropped, as the empty "НЕ ДОСТАВЛЯТЬ" of an export would be.
      if (open && cur.ShopCount > 0) {
        out.routes.push_back(cur);
        std::vector<int32_t> codes;
        for (const auto& [code, order] : stops) {
          codes.push_back(code.toInt());
          // emplace keeps the first entry, so a client who stands on several routes has the stop
          // of the first one.
          out.stopOf.emplace(code.toInt(), order);
        }
        shopsOf.push_back(codes);
      }
      open = false;
    } else if (u.contains(QStringLiteral("<MARSHRUT"))) {
      open = true;
      cur = TRecMarsh::CreateNew();
      stops.clear();
    } else if (open) {
      // Tested before the others, so a caption that contains the word SHOP or VEHICLE is not taken
      // for a stop or a car.
      if (u.contains(QStringLiteral("CAPTION"))) {
        cur.InfoSt = AmlValue(raw, 1);
      } else if (u.contains(QStringLiteral("VEHICLE"))) {
        bool ok = false;
        const int v = AmlValue(raw, 1).trimmed().toInt(&ok);
        // -1 stands for no car, also when the value is no number; the sheet then prints "(нет)".
        cur.CarCode = ok ? v : -1;
      } else if (u.contains(QStringLiteral("SHOP"))) {
        const QString code = AmlValue(raw, 1);
        cur.ShopStr += code + QLatin1Char(';');
        ++cur.ShopCount;
        // From "SHOP(3) <1207>" the client is 1207 and the stop "3". The stop stays text, which is
        // how the sheet sorts it.
        stops.emplace_back(code, AmlValue(raw, 2));
      }
    } else if (u.contains(QStringLiteral("<TASK("))) {
      // The bracket is part of the test: without it the "<TASKITEM(" lines inside a task would
      // count as new tasks.
      inTask = true;
      task = AmlValue(raw, 2).trimmed().toInt();
    } else if (u.contains(QStringLiteral("</TASK>"))) {
      // The pair is kept only if both numbers were read; text that is no number turns into 0 and
      // is dropped here.
      if (inTask && task > 0 && shop > 0) tasks.emplace_back(task, shop);
      inTask = false;
    } else if (inTask && u.contains(QStringLiteral("SHOP"))) {
      shop = AmlValue(raw, 1).trimmed().toInt();
    }
  }
  // Tasks may stand before the routes (as in an export): given out at the end.
  for (const auto& [t, sh] : tasks)
    for (size_t r = 0; r < out.routes.size(); ++r)
      if (std::find(shopsOf[r].begin(), shopsOf[r].end(), sh) != shopsOf[r].end())
        out.routes[r].DocStr += QString::number(t) + QLatin1Char(';');
  return out;
}

// A file belongs to the day of its last change, whatever period its name states. The newest comes
// first.
std::vector<std::pair<QString, TDateTime>> TradeLogistRouteFiles(const QString& exDir, TDateTime day) {
  std::vector<std::pair<QString, TDateTime>> out;
  static const QSet<QString> skip{QStringLiteral("coords.aml"), QStringLiteral("files.aml"), QStringLiteral("prop_all.aml"),
                                  QStringLiteral("vehicles.aml")};
  const QDate d = toQDate(day);
  for (const QFileInfo& fi : QDir(fs::joinPath(exDir, QString())).entryInfoList({QStringLiteral("*.aml")}, QDir::Files)) {
    // Compared in lower case to match the skip list, and returned in lower case too.
    const QString name = fi.fileName().toLower();
    if (skip.contains(name)) continue;
    const QDateTime t = fi.lastModified();
    if (t.date() == d) out.emplace_back(name, fromQDateTime(t));
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}

// Looks the route's invoices up in the invoice files, so weights, sums and sections come from
// there and the route gives the numbers, the caption and the car. An invoice number that is not
// found leaves no row.
QString TradeLogistRouteSheet(const TRecMarsh& route, const std::map<int32_t, QString>& stopOf, TDateTime fileTime) {
  KlientCardsKept cards;  // each client's card read once for the run
  // Separators on both sides make the search match whole numbers: in ";115;" the text ";15;" is
  // not found.
  const QString x = QLatin1Char(';') + route.DocStr + QLatin1Char(';');
  struct Row {
    int32_t n;
    QString buyer, note, sections;
  };
  // By stop, buyer and number, each compared as text: stop 10 before 2.
  std::map<std::tuple<QString, QString, QString>, Row> rows;
  double weight = 0, money = 0;
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    const qint64 n = hz.count();
    for (qint64 i = 0; i < n; ++i) {
      const Naklad_1 z = hz.read(i);
      if (z.n() < 1 || !z.f2() || !x.contains(QLatin1Char(';') + QString::number(z.n()) + QLatin1Char(';'))) continue;
      const auto s = stopOf.find(z.kod());
      // A client without a stop gets an empty one, which sorts before all the others.
      const QString stop = s == stopOf.end() ? QString() : s->second;
      // A set, so each section shows once and in number order: lines from 12, 3 and 12 give
      // "3;12;". Section numbers outside 1 to 50 are not shown, though their lines still count in
      // weight and money.
      std::set<int> secs;
      for (const Prihod_2& t : ReadDocumentLines(tl, z)) {
        money = StoreReal48(money + t.kol() * t.czg());
        weight = StoreReal48(weight + t.kol() * t.kmp2());
        if (t.sek() >= 1 && t.sek() <= 50) secs.insert(t.sek());
      }
      QString st;
      for (int c : secs) st += QString::number(c) + QLatin1Char(';');
      Pk k;
      AttrKS(z.kod(), k);
      rows.emplace(std::make_tuple(stop, QString::number(z.kod()), QString::number(z.n())),
                   Row{z.n(), captionOf(k), z.prim() + QLatin1Char(' ') + z.prim2(), st});
    }
  });
  // Cuts as well as pads, so a long buyer or note cannot push the borders of the table out of
  // place.
  const auto fit = [](const QString& s, int w) { return s.left(w).leftJustified(w, QLatin1Char(' ')); };
  const QString dash(115, QLatin1Char('-'));
  QStringList l{sys::clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), QString(),
                QStringLiteral("Маршрутный лист ") + toQDateTime(fileTime).toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                route.InfoSt,
                route.CarCode >= 1 && route.CarCode <= 200
                    ? namedLists().CarNames[size_t(route.CarCode - 1)].Name().trimmed()
                    : QStringLiteral("(нет)"),
                QString(), dash,
                QStringLiteral("|") + QStringLiteral(" № ").rightJustified(3) + QLatin1Char('|') +
                    QStringLiteral("док.№").rightJustified(6) + QLatin1Char('|') +
                    QStringLiteral("Покупатель и адрес          ").rightJustified(80) + QLatin1Char('|') +
                    QStringLiteral("Склады").rightJustified(22) + QLatin1Char('|'),
                dash};
  int pos = 0;
  for (const auto& [key, r] : rows) {
    // The section list is widened rather than cut: sections 1 to 11 need 24 characters, so that
    // row grows from 22 to 24. The note line below uses the same width to keep the right border
    // level.
    const int w = std::max<int>(22, r.sections.size());
    l << QStringLiteral("|") + QString::number(++pos).rightJustified(3) + QLatin1Char('|') +
             QString::number(r.n).rightJustified(6) + QLatin1Char('|') + fit(r.buyer, 80) + QLatin1Char('|') +
             r.sections.leftJustified(w) + QLatin1Char('|');
    if (!r.note.trimmed().isEmpty())
      l << QStringLiteral("|   |      |") + fit(r.note, 80) + QLatin1Char('|') + QString(w, QLatin1Char(' ')) + QLatin1Char('|');
  }
  l << dash
    << QStringLiteral("Общий вес ") + FmtKolType(1, 1, QStringLiteral("f"), weight) + QStringLiteral(" кг  // Общая сумма ") +
           FmtNumDash(1, 2, money)
    << QString();
  // Joining puts breaks between the lines only, so the last one gets its own.
  return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace lmw

/*
 * Takes a handheld's order file into an invoice or a transfer. ReadOrderHeader has to run first:
 * it fills H, which all the routes read, and tells a client's order from one for an account. The
 * two split routes write a part file for each section or marking kind and pass each to OrderToSale
 * with the same H; an order that does not divide goes there whole. Both document routes build the
 * goods list from the file, save and post under the store's lock where the storage uses one,
 * archive the file and add a journal entry. A file whose document could not be saved stays in its
 * folder for a later cycle.
 */
#include "exchange/handhelds/autoorder/OrderRoutes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <stdexcept>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <memory>
#include <set>
#include <pugixml.hpp>

#include "base/Globals.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "clients/KlientView.h"
#include "common/FileCopy.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/DocStandartStorage.h"
#include "docs/cash/NaklNal.h"
#include "docs/transfers/VNkl.h"
#include "exchange/orders/OrderJournal.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsLogs.h"
#include "store/lock/FlatStoreLock.h"
#include "exchange/orders/OrderStorage.h"
#include "exchange/handhelds/packages/HandheldStorage.h"

namespace lmw::reps {

namespace {

// A file that cannot be opened gives an empty list, which SplitBySections treats as an order with
// nothing to split. The newline at the end of the file does not count as one more line:
// "a\r\nb\r\n" gives two.
QStringList readOrderLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  for (QString& l : out) l.remove(QLatin1Char('\r'));
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

void writeOrderLines(const QString& path, const QStringList& lines) {
  QFile f(path);
  // Throws instead of returning, so that SplitBySections does not go on to remove the whole order
  // when a part cannot be written.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("Не удалось записать файл: " + path.toStdString());
  for (const QString& l : lines) f.write(l.toUtf8() + "\r\n");
}

// The whole text has to be a number: "12" gives 12, while "12a" or an empty text gives the
// default.
int headerInt(const QString& s, int def) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : def;
}

// Date-time texts as the handheld writes them (the Russian settings).
QDateTime readDateTime(const QString& text) {
  const QString t = text.trimmed();
  for (const char* f : {"dd.MM.yyyy H:mm:ss", "dd.MM.yyyy H:mm", "dd.MM.yyyy", "dd.MM.yy H:mm:ss", "dd.MM.yy"}) {
    QDateTime d = QDateTime::fromString(t, QLatin1String(f));
    if (d.isValid()) {
      // Two-digit years are read as 19xx: "05.03.24" comes out as 1924 and is moved to 2024.
      if (d.date().year() < 1950) d = d.addYears(100);
      return d;
    }
  }
  return {};
}

bool isAccountCode(int32_t code) { return code >= 0 && code <= kMaxAccount; }

// The two goods-list display switches the document windows share: the
// alternative sort order on and the sorting by groups off for the route,
// both given back on every way out.
struct DisplaySwitches {
  // The initialisers read the old values before the constructor body changes the switches; the
  // destructor depends on that order.
  bool useCode = globals().UseCode, sortGrup = globals().UseSortGrup;
  DisplaySwitches() {
    globals().UseCode = true;
    globals().UseSortGrup = false;
  }
  ~DisplaySwitches() {
    globals().UseCode = useCode;
    globals().UseSortGrup = sortGrup;
  }
};

// At least two digits, 3 becoming "03". Added to the order's UID, they keep the parts of one order
// apart.
QString partDigits(int n) { return QString::asprintf("%2.2d", n); }

// "order.zz" with part 3 becomes "order_3.zz" in the same folder, so FolderNameOfFile gives the
// same name for the part as for the whole.
QString partFileName(const QString& fileName, int n) {
  const QFileInfo fi(fileName);
  return fi.dir().filePath(fi.completeBaseName() + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') +
                           fi.suffix());
}

}  // namespace

// The section is the number in the first pair of braces: "Name {5}" gives 5. No braces, no number
// or one outside 1 to 20 gives 0, which the split treats as a section of its own.
int OrderRoutes::SectionOfGrup(const QString& line) {
  const qsizetype a = line.indexOf(QLatin1Char('{'));
  if (a < 0) return 0;
  const qsizetype b = line.indexOf(QLatin1Char('}'), a);
  if (b < 0) return 0;
  bool ok = false;
  const int n = line.mid(a + 1, b - a - 1).trimmed().toInt(&ok);
  return ok && n >= 1 && n <= 20 ? n : 0;
}

// Starts from an empty H, so nothing of an earlier order remains. A value counts only when its
// opening and closing tags stand on one line; if a tag comes up on several lines, the last one
// wins. Returns false when the client code is neither a client nor an account, and then no route
// should be run.
bool OrderRoutes::ReadOrderHeader(const QString& fileName) {
  H = OrderHeader();
  const QFileInfo fi(fileName);
  H.FileTime = fi.exists() ? fromQDateTime(fi.lastModified()) : 0;
  static const char* const tags[] = {"DOPINFO02", "DOPINFO10", "DOPINFO07", "DOPINFO04", "DOPINFO06", "DOPINFO05",
                                     "DOPINFO01", "DOPINFO08", "DOPINFO03", "DATED",     "PRIM",      "INSUM",
                                     "EVENTCODE"};
  constexpr size_t kTags = std::size(tags);
  // Each tag's opening and closing text, made once: an order has a line for
  // every field of every goods line, and each is tried against every tag.
  static const auto marks = [] {
    std::array<std::pair<QString, QString>, kTags> m;
    for (size_t i = 0; i < kTags; ++i)
      m[i] = {QLatin1Char('<') + QLatin1String(tags[i]) + QLatin1Char('>'),
              QStringLiteral("</") + QLatin1String(tags[i]) + QLatin1Char('>')};
    return m;
  }();
  static const auto firsts = [] {  // the tags' first letters
    std::array<bool, 128> f{};
    for (const char* t : tags) f[size_t(t[0])] = true;
    return f;
  }();
  std::map<QString, QString> val;
  QString text, cleaned;
  {
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly)) text = QString::fromUtf8(f.readAll());
  }
  // The file's lines as views, carriage returns left out; only a line that
  // may hold a tag is copied.
  for (qsizetype from = 0; from < text.size();) {
    qsizetype nl = text.indexOf(u'\n', from);
    if (nl < 0) nl = text.size();
    QStringView raw = QStringView(text).mid(from, nl - from);
    from = nl + 1;
    if (raw.endsWith(u'\r')) raw.chop(1);
    if (raw.contains(u'\r')) {
      cleaned = raw.toString();
      cleaned.remove(QLatin1Char('\r'));
      // The view now points into cleaned, which is declared outside the loop and so outlives this
      // pass.
      raw = cleaned;
    }
    // A tag opens at a '<' before its first letter in either case (or before
    // a letter whose capital the text's rules decide): a line with no such
    // place, or with no closing tag, is not turned into capitals at all.
    // The line's characters walked in place: a search call for each '<'
    // costs more than the short line.
    bool closes = false, may = false;
    const char16_t* ch = raw.utf16();
    for (qsizetype at = 0, last = raw.size() - 1; at < last && !(closes && may); ++at) {
      if (ch[at] != u'<') continue;
      const char16_t c = ch[at + 1];
      if (c == u'/')
        closes = true;
      else
        may = may || c >= 128 || firsts[size_t(c >= u'a' && c <= u'z' ? c - 32 : c)];
    }
    if (!closes || !may) continue;
    // The values are taken from the line in capitals, so everything compared with them below is in
    // capitals too, and a tag past the first 255 characters is not found.
    const QString line = raw.toString().toUpper().left(255);
    for (size_t i = 0; i < kTags; ++i) {
      const auto& [open, close] = marks[i];
      const qsizetype a = line.indexOf(open);
      if (a < 0) continue;
      const qsizetype b = line.indexOf(close);
      if (b > a) val[QLatin1String(tags[i])] = line.mid(a + open.size(), b - a - open.size());
    }
  }
  auto get = [&](const char* t) {
    auto it = val.find(QLatin1String(t));
    return it == val.end() ? QString() : it->second;
  };
  H.KlCode = headerInt(get("DOPINFO02"), -1);
  H.ShCode = headerInt(get("DOPINFO10"), -1);
  const QString cen = get("DOPINFO07");
  H.DopCenCode = headerInt(cen, -1);
  // The price field may hold a price file's name in place of a number. "PRC_SK_12.ZZ" leaves
  // DopCenCode at -1 and sets ShCode to 12, overriding what DOPINFO10 gave.
  if (cen.contains(QLatin1String("PRC_SK_"))) {
    const qsizetype at = cen.indexOf(QLatin1String("PRC_SK_"));
    QString num = cen.mid(at + 7);
    const qsizetype zz = num.indexOf(QLatin1String(".ZZ"));
    if (zz >= 0) num = num.left(zz);
    bool ok = false;
    const int sh = num.trimmed().toInt(&ok);
    if (ok) H.ShCode = sh;
  }
  H.OrgCode = headerInt(get("DOPINFO04"), 1);
  H.DocType = headerInt(get("DOPINFO06"), 1);
  H.WorkCode = headerInt(get("DOPINFO05"), 0);
  H.Flags = headerInt(get("DOPINFO01"), 0);
  if (val.count(QStringLiteral("DOPINFO08"))) H.UID = get("DOPINFO08");
  const QDateTime dt = readDateTime(get("DOPINFO03"));
  H.DocTime = dt.isValid() ? fromQDateTime(dt) : 0;
  const QDateTime dr = readDateTime(get("DATED"));
  // An order with no readable delivery date is taken for tomorrow.
  H.DateR = dr.isValid() ? dr.date() : sys::clock().now().date().addDays(1);
  H.StPrimZ = get("PRIM").trimmed();
  bool ok = false;
  const double ev = get("INSUM").trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  H.SumEvent = ok ? ev : 0;
  H.InfoEvent = get("EVENTCODE").trimmed();
  // Codes from 1001 up are clients. FlagAc needs Flags to be exactly 1, while FlagSV looks at one
  // bit: Flags 9 sets FlagSV but not FlagAc.
  if (H.KlCode >= 1001) {
    H.FlagVDoc = false;
    H.FlagAc = H.Flags == 1 && H.WorkCode == 2;
    H.FlagSV = (H.Flags & 8) != 0;
    return true;
  }
  // An account in place of a client makes the order a transfer between accounts.
  if (isAccountCode(H.KlCode)) {
    H.FlagVDoc = true;
    H.FlagAc = H.FlagSV = false;
    H.DocTime = 0;
    return true;
  }
  return false;
}

// Works on the text lines, once for each section found, and copies the goods blocks of that
// section with the lines around them into a part file. The tags are matched in exactly this case,
// unlike in ReadOrderHeader.
void OrderRoutes::SplitBySections(const QString& fileName, const QString& folderKey) {
  const QStringList lines = readOrderLines(fileName);
  std::set<int> used;
  for (const QString& l : lines)
    if (l.contains(QLatin1String("<Grup>")) && l.contains(QLatin1String("</Grup>"))) used.insert(SectionOfGrup(l));
  // One section or none: nothing to divide, and the file goes on under its own name.
  if (used.size() <= 1) {
    OrderToSale(fileName, folderKey, QString());
    return;
  }
  for (int n : used) {
    QStringList out;
    bool inInfo = false, inBaza = false, seenBaza = false;
    QStringList block;
    int blockSek = 0, lastSek = 0;
    for (const QString& l : lines) {
      // From the Info tag to the end of the file every line goes into every part. Only the UID
      // line changes: "A17" becomes "A1703" in the part of section 3.
      if (!inInfo && l.contains(QLatin1String("<Info>"))) inInfo = true;
      if (inInfo) {
        QString c = l;
        if (c.contains(QLatin1String("<DopInfo08>")) && c.contains(QLatin1String("</DopInfo08>")))
          c.insert(c.indexOf(QLatin1String("</DopInfo08>")), partDigits(n));
        out << c;
        continue;
      }
      if (l.contains(QLatin1String("<Baza>"))) {
        seenBaza = inBaza = true;
        block.clear();
        // A block without a group line of its own belongs to the section of the block before it:
        // 3, none, 5 counts as 3, 3, 5.
        blockSek = lastSek;
      }
      // Lines ahead of the first goods block are the document's opening and go into every part.
      if (!seenBaza) {
        out << l;
        continue;
      }
      if (inBaza) {
        block << l;
        if (l.contains(QLatin1String("<Grup>")) && l.contains(QLatin1String("</Grup>"))) blockSek = SectionOfGrup(l);
        if (l.contains(QLatin1String("</Baza>"))) {
          inBaza = false;
          lastSek = blockSek;
          if (blockSek == n) out << block;
        }
      }
    }
    const QString part = partFileName(fileName, n);
    writeOrderLines(part, out);
    // H still holds the whole order's header, so the section digits are passed along for the
    // journal's UID.
    OrderToSale(part, folderKey, partDigits(n));
  }
  // Removed only after every part has been through OrderToSale. Left in the folder, the whole
  // order would be split and invoiced again by the next cycle.
  QFile::remove(fileName);
}

// Does for marking kinds what SplitBySections does for sections, but on the parsed XML. A goods
// code that is unreadable or not in MarkCodes counts as kind 0.
void OrderRoutes::SplitByMarking(const QString& fileName, const QString& folderKey) {
  auto kindOf = [&](const pugi::xml_node& row) {
    bool ok = false;
    const int code = QString::fromUtf8(row.child_value("Code")).trimmed().toInt(&ok);
    auto it = v_.MarkCodes.find(ok ? code : 0);
    return it == v_.MarkCodes.end() ? 0 : it->second;
  };
  pugi::xml_document doc;
  // An order that does not parse as XML is not split and goes to OrderToSale whole.
  if (!doc.load_file(fileName.toUtf8().constData())) {
    OrderToSale(fileName, folderKey, QString());
    return;
  }
  pugi::xml_node root = doc.document_element();
  std::set<int> used;
  for (pugi::xml_node r = root.child("Baza"); r; r = r.next_sibling("Baza")) {
    const int k = kindOf(r);
    if (k >= 0 && k <= 3) used.insert(k);
  }
  if (used.size() <= 1) {
    OrderToSale(fileName, folderKey, QString());
    return;
  }
  for (int k : used) {
    pugi::xml_document part;
    // Loaded afresh for each kind, because the loop below removes the rows of all the others.
    part.load_file(fileName.toUtf8().constData());
    pugi::xml_node pr = part.document_element();
    for (pugi::xml_node r = pr.child("Baza"); r;) {
      // The next row is taken before the removal, which destroys r and its link to it.
      pugi::xml_node next = r.next_sibling("Baza");
      if (kindOf(r) != k) pr.remove_child(r);
      r = next;
    }
    pugi::xml_node uid = pr.child("Info").child("DopInfo08");
    if (uid) uid.text().set((QString::fromUtf8(uid.child_value()) + partDigits(k)).toUtf8().constData());
    const QString name = partFileName(fileName, k);
    part.save_file(name.toUtf8().constData(), "  ", pugi::format_default, pugi::encoding_utf8);
    OrderToSale(name, folderKey, partDigits(k));
  }
  QFile::remove(fileName);
}

// The name of the folder the file lies in: "/in/north/a.zz" gives "north".
QString OrderRoutes::FolderNameOfFile(const QString& fileName) {
  return QFileInfo(QFileInfo(fileName).absolutePath()).fileName();
}

// Marks an archived order as done and adds the client's name: "a.zz" becomes "_a_Name.zz". A name
// already starting with an underscore, or a code that is neither client nor account, leaves the
// file as it is; so does a failed rename, and the old name is returned.
QString OrderRoutes::SetDoneName(const QString& fileName, int32_t code) {
  const QFileInfo fi(fileName);
  if (fi.fileName().startsWith(QLatin1Char('_')) || !(code > 1000 || isAccountCode(code))) return fileName;
  QString name = QLatin1Char('_') + fi.completeBaseName() + QLatin1Char('_') + NameKl(code, false) +
                 QStringLiteral(".zz");
  // The client's name may hold characters a file name cannot; a slash, for one, would point into
  // another folder.
  for (QChar c : QStringLiteral("*|/\\:\"><?")) name.replace(c, QLatin1Char(' '));
  const QString to = fi.dir().filePath(name);
  // QFile::rename does not replace an existing file, so an earlier one of that name has to go
  // first.
  QFile::remove(to);
  return QFile::rename(fileName, to) ? to : fileName;
}

// Moves the order to PPCArh, the handheld's folder, then a folder for the day such as "05_03_24".
// An order of the same name archived that day is replaced. An empty result means the move failed.
QString OrderRoutes::ArchiveOrder(const QString& fileName) {
  const QString dir = fs::joinPath(globals().DirBase, QStringLiteral("PPCArh")) + QLatin1Char('/') +
                      FolderNameOfFile(fileName) + QLatin1Char('/') +
                      sys::clock().now().toString(QStringLiteral("dd_MM_yy"));
  QDir().mkpath(dir);
  const QString to = dir + QLatin1Char('/') + QFileInfo(fileName).fileName();
  QFile::remove(to);
  return MoveFileKeepDate(fileName, to) ? to : QString();
}

namespace {
// The spellings looked for in the order's note once it is in capitals; OrderToSale passes a hit to
// the client's block test.
const QStringList& debtMarks() {
  static const QStringList m = {QStringLiteral("Д.З"),  QStringLiteral("ДЗ"),   QStringLiteral("Д,З"),
                                QStringLiteral("Д З"),  QStringLiteral("Д  З"), QStringLiteral("Д, З"),
                                QStringLiteral("Д. З"), QStringLiteral("Д ,З"), QStringLiteral("Д .З")};
  return m;
}

// Whole percentages are shown without decimals, others with two: 5 gives "5", 2.5 gives "2.50".
QString markupText(double p) {
  return p == std::floor(p) ? QString::number(qint64(p)) : QString::number(p, 'f', 2);
}
}  // namespace

// Fills the invoice head from H and the client directory, then the goods from the file, runs the
// controls, saves, and posts only when nothing stands against it. Trouble along the way is
// gathered in info, which ends up as the journal entry's note.
RouteResult OrderRoutes::OrderToSale(const QString& fileName, const QString& folderKey, const QString& partSuffix) {
  DisplaySwitches switches;
  const Globals& g = globals();
  const bool varnet = g.ConfigCode == QLatin1String("Varnet");
  const QDateTime now = sys::clock().now();
  RouteResult res;
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  Naklad_1& z = nk.zn;
  TKlientDir& dir = KlientDir();
  if (H.KlCode >= 1001) z.setKod(H.KlCode);
  if (isAccountCode(H.ShCode)) z.setH(static_cast<int16_t>(H.ShCode));
  // The organisation counted from 0: directory code 102 and header code 2 both give 1. A client
  // the directory cannot answer for falls back to the header. It is asked again for the journal,
  // since the invoice's client may have changed by then.
  auto orgOf = [&](int32_t kod) {
    if (v_.UseOrg) {
      try {
        return dir.OrgCodeKl(kod) - 101;
      } catch (...) {
        return H.OrgCode - 1;
      }
    }
    return H.OrgCode - 1;
  };
  z.setOrg_code(orgOf(H.KlCode));
  if (g.ConfigCode == QLatin1String("Kamvel")) {
    int t = 1;
    try {
      t = dir.AttrKS(H.KlCode).DocType();
    } catch (...) {
    }
    // The field takes one byte, so a type outside 1 to 200 is replaced by 1 before the cast.
    z.setProv(static_cast<uint8_t>(t >= 1 && t <= 200 ? t : 1));
  } else if (H.DocType >= 1 && H.DocType <= 200) {
    z.setProv(static_cast<uint8_t>(H.DocType));
  }
  if (v_.UseLastDay) {
    // Dates the invoice tomorrow; taking the date after adding the day carries month and year
    // over, so 31 December 2024 gives 1, 1 and 25.
    const QDate d = now.addSecs(24 * 3600).date();
    z.setD(uint8_t(d.day()));
    z.setM(uint8_t(d.month()));
    z.setG(uint8_t(d.year() % 100));
  }
  z.setPpc_time(H.DocTime);
  std::array<int32_t, 7> week{};
  int32_t car = 0;
  try {
    car = dir.CarCodeKl(H.KlCode, week);
  } catch (...) {
    car = 0;
  }
  z.setCar_code(static_cast<uint8_t>(car));
  if (car != 0 && v_.AutoCar) {
    z.setN_day(1);
    z.setStatusR(1);
  }
  QDate dateR = H.DateR;
  if (varnet) {
    bool any = false;
    for (int i = 0; i < 7; ++i) any |= dir.FlagDayRKl(H.KlCode, i);
    // Moves the delivery date to the first weekday flagged for the client: with only Thursday
    // flagged, a Tuesday order moves by two days. A client with no flags at all keeps the ordered
    // date.
    for (int i = 0; any && i < 7 && !dir.FlagDayRKl(H.KlCode, dateR.dayOfWeek() - 1); ++i) dateR = dateR.addDays(1);
  }
  z.setDatR(fromQDateTime(QDateTime(dateR, QTime(0, 0))));
  // A car set for that weekday replaces the client's general one. This has to follow the date
  // shift above, or the car of the wrong day would be taken; index 0 is Monday.
  if (week[size_t(dateR.dayOfWeek() - 1)] >= 1) z.setCar_code(static_cast<uint8_t>(week[size_t(dateR.dayOfWeek() - 1)]));

  QString info;
  bool found = false;
  if (varnet)
    for (const QString& m : debtMarks()) found |= H.StPrimZ.toUpper().contains(m);
  // A blocked client does not stop the order: the invoice is still made and saved, but not posted.
  const bool blocked = nk.TestBlockKl(H.KlCode, info, found);
  // Comes after the directory and weekday choices, so for a FlagSV order this car replaces both.
  if (varnet && H.FlagSV) z.setCar_code(static_cast<uint8_t>(v_.CarCodeSV));
  nk.Checks.SelPrc = v_.UseSelPrc;
  bool tag3 = false;
  try {
    tag3 = TKlientView(dir).GetTag3(H.KlCode);
  } catch (...) {
  }
  // A client whose tag could not be read counts as not having it, and the setting alone decides.
  nk.FlagNetReserv = v_.UseNetReserv && !tag3;
  // The order is read first: the goods list then makes items only of the
  // batches its lines can take, a few hundred of a catalogue of thousands.
  THandheldOrder order = ReadZakazPPC(fileName);
  LoadListForZakazPPC(nk, order);
  const bool ret = H.WorkCode == 3 || H.WorkCode == 4;
  const double sumZ =
      SetOfZakazPPC(nk, order, v_.MinProcExe, H.DopCenCode, info, z.kod(), z.h(), v_.MaxProc, ret);
  if (v_.UseSale) nk.RunKlSaleNotQ();
  nk.BazaToBody();
  // With any other work code the invoice is saved but not posted, and the journal entry says so in
  // its note and status.
  const bool posts = H.WorkCode == 0 || H.WorkCode == 2 || H.WorkCode == 4;
  bool failed = false;
  QString saveFailure;
  // An order with no goods left makes no invoice, yet its file is archived and logged with
  // document number 0.
  if (nk.StGBody().Count() == 0) {
    info += QStringLiteral(" [Zero]");
    res.Empty = true;
  } else {
    std::unique_ptr<FlatStoreLocker> lock;
    // Held over the controls, the save and the posting, so another holder of the lock cannot
    // change the store between them; it is released before the file is archived.
    if (orders::orderStorage().LocksStore()) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
    // The |= evaluates its right side even when failed is already true, so all three controls run
    // and each can add to info.
    failed |= nk.ControlProcAuto(info);
    failed |= nk.ControlLimit(info);
    failed |= nk.ControlMinSum(info);
    // Only the invoice moves to the block client, and only after the controls have run for the
    // real one; H and the journal's client code keep the client who ordered.
    if (g.ConfigCode == QLatin1String("Delgor") && (blocked || failed)) z.setKod(g.BlockCodeKl);
    if (varnet) {
      auto it = v_.TotalNac.find(folderKey);
      if (it != v_.TotalNac.end() && it->second > 0) {
        const double p = it->second;
        info = QStringLiteral("(+") + markupText(p) + QStringLiteral("%)") + info;
        for (int i = 0; i < nk.StGBody().Count(); ++i) {
          // Raises the selling price: 10 percent on 50 gives 55. The controls above have already
          // run, so they judged the prices without the markup.
          Prihod_2& t = nk.BodyItem(i)->tl;
          t.setCzg(RoundDigits(g.DigCen, t.czg() * (1 + p / 100)));
        }
      }
    }
    // A save that keeps failing must not hold the cycle: three tries; the
    // order file then stays for the next cycle.
    for (int i = 0; i < 3 && !res.Saved; ++i) {
      try {
        res.DocNom = nk.SaveNotQ();
        res.Saved = nk.zn.f2() && res.DocNom > 0;
        if (!res.Saved) saveFailure = docStandartStorage().LastError();
      } catch (const std::exception& e) {
        saveFailure = QString::fromUtf8(e.what());
      }
      // Clears the flag before the next try, so that a mark left by a failed save is not taken for
      // success.
      if (!res.Saved) nk.zn.setF2(false);
    }
    if (res.Saved && !blocked && !failed && posts) nk.AcceptNotQ();
  }
  if (!res.Saved) res.DocNom = 0;
  const double cen = nk.Summa_cen(), czg = nk.Summa_czg();
  // The discount as a share of the list sum: 200 against 180 gives 10. A zero sum, as in an empty
  // order, would otherwise be divided by.
  const double procSale = cen == 0 ? 0 : (cen - czg) * 100 / cen;
  // Once the invoice is saved the order is archived and logged whatever
  // follows, so no later cycle invoices it twice. An invoice that could not
  // be saved leaves its order file where it lies.
  const bool unsaved = !res.Empty && !res.Saved;
  if (varnet && H.SumEvent > 0 && res.DocNom >= 1) {
    try {
      reps::handheldStorage().StoreEventInfo(res.DocNom, H.InfoEvent, H.SumEvent);
    } catch (const std::exception&) {
      // The promotion data never stops the order.
    }
  }
  if (unsaved)
    info += QStringLiteral(" [Ошибка записи: ") +
            (saveFailure.isEmpty() ? QStringLiteral("не записана") : saveFailure) + QLatin1Char(']');
  else
    res.ArchivedAs = SetDoneName(ArchiveOrder(fileName), H.KlCode);
  try {
    // The invoice is already stored at this point, so a payment that fails is only noted and does
    // not undo it.
    if (res.Saved && H.FlagAc) nk.SetPlataNotQ(H.ShCode);
  } catch (const std::exception& e) {
    info += QStringLiteral(" [Оплата не записана: ") + QString::fromUtf8(e.what()) + QLatin1Char(']');
  }
  const QString folder = FolderNameOfFile(fileName);
  const QString klText = (NameKl(z.kod(), false) + QStringLiteral(" (") + folder + QLatin1Char(')')).left(100);
  QString prim = info.left(250);
  // Cut a second time because the prefix lengthens the text; the end is lost, not the prefix.
  if (!posts) prim = (QStringLiteral("Склад - НЕТ ") + prim).left(250);
  res.Status = (blocked || !posts || unsaved) ? 1 : 0;
  TLogPPC r;
  r.setDT(fromQDateTime(now));
  r.setOperCode(g.CurOperCode);
  r.setDocNom(res.DocNom);
  r.setKlCode(H.KlCode);
  // This name is of the client on the invoice, the code above of the client who ordered; they
  // differ where the block client was put in.
  r.setKlName(klText);
  r.setSumZ(sumZ);
  r.setSumDoc(czg);
  r.setProcSale(procSale);
  r.setPrim(prim);
  r.setUID((H.UID + partSuffix).left(50));
  r.setOrgCode(orgOf(z.kod()));
  r.setStatus(res.Status);
  r.setDT1(H.DocTime);
  r.setDT2(H.FileTime);
  journal_.AddJournalRecord(r, now);
  // The messages add up: an empty order of a blocked client sends all three.
  if (varnet && sendMessage) {
    const QString text = klText + QLatin1Char(' ') + prim;
    if (res.Status == 1) sendMessage(folder, QStringLiteral("Заказ заблокирован"), text);
    if (res.Empty) sendMessage(folder, QStringLiteral("Пустой заказ"), text);
    sendMessage(folder, QStringLiteral("Информация о заказе"), text);
  }
  Results.push_back(res);
  return res;
}

// The counterpart of OrderToSale for an order between accounts. It has no client block test, no
// limit controls and no markup, and it tries the save once.
RouteResult OrderRoutes::OrderToTransfer(const QString& fileName) {
  DisplaySwitches switches;
  const Globals& g = globals();
  const QDateTime now = sys::clock().now();
  RouteResult res;
  TStGCollect baza, body;
  TVNkl vn(QStringLiteral("FormVNkl"), &baza, &body);
  vn.RedNew();
  vn.zv.setHi(static_cast<int16_t>(g.DefShSkl));
  if (isAccountCode(H.ShCode)) vn.zv.setHp(static_cast<int16_t>(H.KlCode));
  // As for a sale: the order first, then the list of its lines' batches.
  THandheldOrder order = ReadZakazPPC(fileName);
  LoadListForZakazPPC(vn, order);
  QString info;
  TMaxProcTable all;
  // 100 for every group, so the discount limits loaded for sales do not apply to a transfer.
  all.fill(100);
  const double sumZ = SetOfZakazPPC(vn, order, v_.MinProcExe, H.DopCenCode, info, vn.zv.hp(), vn.zv.hi(), all, false);
  vn.BazaSheetExit();
  if (vn.StGBody().Count() == 0) {
    info += QStringLiteral(" [Zero]");
    res.Empty = true;
  } else {
    std::unique_ptr<FlatStoreLocker> lock;
    if (orders::orderStorage().LocksStore()) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
    try {
      res.DocNom = vn.SaveNotQ();
      res.Saved = vn.zv.f2() && res.DocNom > 0;
    } catch (const std::exception& e) {
      // A save that throws ends up in the note; Saved stays false, so the file is left in its
      // folder and the entry gets status 1.
      info += QStringLiteral(" [Ошибка записи: ") + QString::fromUtf8(e.what()) + QLatin1Char(']');
    }
    if (res.Saved) vn.AcceptNotQ();
  }
  if (!res.Saved) res.DocNom = 0;
  const double cen = vn.Summa_cen(), czg = vn.Summa_czg();
  const double procSale = cen == 0 ? 0 : (cen - czg) * 100 / cen;
  // An empty order is archived too, or every later cycle would read and log it again.
  if (res.Empty || res.Saved) res.ArchivedAs = SetDoneName(ArchiveOrder(fileName), H.KlCode);
  const QString folder = FolderNameOfFile(fileName);
  TLogPPC r;
  r.setDT(fromQDateTime(now));
  r.setOperCode(g.CurOperCode);
  r.setDocNom(res.DocNom);
  r.setKlCode(H.KlCode);
  r.setKlName((NameKl(H.KlCode, false) + QStringLiteral(" (") + folder + QLatin1Char(')')).left(100));
  r.setSumZ(sumZ);
  r.setSumDoc(czg);
  r.setProcSale(procSale);
  r.setPrim(info.left(250));
  r.setUID(H.UID.left(50));
  r.setOrgCode(H.OrgCode - 1);
  res.Status = res.Empty || res.Saved ? 0 : 1;
  r.setStatus(res.Status);
  r.setDT1(H.DocTime);
  r.setDT2(0);
  journal_.AddJournalRecord(r, now);
  Results.push_back(res);
  return res;
}

}  // namespace lmw::reps

/*
 * Writes the data files of one handheld package below DestDir, most of them into FDAT. WriteAll
 * calls the exports one after another, adding some by configuration; they draw on the handheld
 * storage, the price builders and the report classes, and the files formatted here end in
 * writeBytes. LastCenBytes is the heavy one: it collects sale lines in parallel parts, keeps the
 * latest per buyer and goods code, sorts them as text and formats the bytes by hand. An exception
 * ends WriteAll and so the package, except in the optional price net.
 */
#include "exchange/handhelds/packages/PackageWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <unordered_map>
#include <sstream>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/MagGrupDolg.h"
#include "docs/trust/TrustExchange.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/HistoryPPC.h"
#include "goods/GoodsStorage.h"
#include "goods/price/PriceBuild.h"
#include "goods/price/PricePPC.h"
#include "goods/price/PriceSetExport.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/lite/Lite.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "reports/framework/FlatIndex.h"
#include "reports/registers/ListNk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace {

// The data-set schema's default namespace, the same in every line-written file.
const char* kXmlns = "http://tempuri.org/XMLSchema.xsd";

void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Written over the last package's file in place, then cut to its length:
  // a file emptied first gives back every block it had, and the same bytes
  // over again take each block anew.
  QFile f(path);
  // ReadWrite opens without emptying. The flush comes before the resize so that the bytes are in
  // the file when it is cut: 80 new bytes over 100 old ones leave 80.
  if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size() || !f.flush() || !f.resize(bytes.size()))
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
  f.close();
}

void writeLines(const QString& path, const QStringList& lines) {
  QByteArray b;
  for (const QString& l : lines) b += l.toUtf8() + "\r\n";
  writeBytes(path, b);
}

// A document data set: the declaration, the readable layout, UTF-8.
void saveDoc(const pugi::xml_document& doc, const QString& path, bool openCloseEmpty = false) {
  std::ostringstream s;
  unsigned flags = pugi::format_indent;
  // With the flag an empty element is written as an opening and a closing tag; without it, as one
  // self-closed tag.
  if (openCloseEmpty) flags |= pugi::format_no_empty_element_tags;
  doc.save(s, "  ", flags, pugi::encoding_utf8);
  writeBytes(path, QByteArray::fromStdString(s.str()));
}

// The declaration is appended before the root, as XML wants it first. The returned node is a
// handle into doc and is of use only while doc lives.
pugi::xml_node newDoc(pugi::xml_document& doc, const char* root) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  return doc.append_child(root);
}

void child(pugi::xml_node n, const char* name, const QString& v) {
  // pugixml copies the text, so the temporary UTF-8 array may end with the statement.
  n.append_child(name).text().set(v.toUtf8().constData());
}
void attr(pugi::xml_node n, const char* name, const QString& v) { n.append_attribute(name) = v.toUtf8().constData(); }

QString whole(double x) { return FmtNumPoint(0, 0, x); }

QString kolText(double x) {
  if (x == 0) return QStringLiteral("0");
  return FmtNumPoint(0, IsWholeNumber(x) ? 0 : 2, x);
}

QString trimNameTail(QString s) {
  while (!s.isEmpty() && (s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('_')))) s.chop(1);
  return s;
}

QString groupName(int s) {
  // Group numbers start at 1 and the name table at 0, so group 1 reads entry 0. Numbers outside 1
  // to 200 give an empty name instead of a read past the table.
  if (s < 1 || s > 200) return {};
  return trimNameTail(namedLists().GrupNames[size_t(s - 1)].Name());
}

// Text that is not a whole number gives the default: " 15 " is 15, while an empty text or "1.5" is
// def.
int wholeOr(const QString& text, int def) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : def;
}

std::array<int32_t, 24> extra(const HandheldProfile& p) {
  std::array<int32_t, 24> a{};
  for (size_t i = 0; i < 24; ++i) a[i] = p.GrupDopKl[i];
  return a;
}

}  // namespace

// One matching group is enough. Zero marks an unused slot, so an array of zeros lets no buyer
// through.
bool BuyerInGroups(int32_t kod, const std::array<int32_t, 25>& groups) {
  for (int32_t c : groups)
    if (c != 0 && TestKlGrup(kod, c)) return true;
  return false;
}

// Works in three steps: the parts collect their rows, all rows get a sortable key and are ordered,
// and the ordered rows are written out. The final sort makes the row order independent of how the
// walk was divided.
QByteArray LastCenBytes(const std::array<int32_t, 25>& groups, int parts) {
  struct Row {
    TDateTime dat;
    int32_t code, codeKl;
    double cen, kol;
  };
  // Each line waits a few lines behind while its slot is fetched, so that
  // the lookups of neighbouring lines wait for memory together; the lines
  // are taken in their order all the same.
  struct Waiting {
    SaleLine l;
    uint64_t key;
    size_t hash;
  };
  constexpr size_t kBehind = 8;
  // One row per buyer and goods code, found by the pair in one flat index
  // (a node-based map took a block of the heap per row); the text keys
  // ("client=goods", compared as text) order them only at the end. Each part
  // of the walk has its own: a buyer's lines all come to one part, so that
  // no pair has rows in two.
  struct Part {
    std::vector<Row> rows;
    reports::FlatIndex<uint64_t, uint32_t, reports::SpreadHash> at;
    std::array<Waiting, kBehind> ring;
    size_t taken = 0, given = 0;
    void take(const Waiting& w) {
      // The index stores the place the new row is about to take, so rows.size() is read before the
      // push. Index and vector must grow together.
      auto [slot, added] = at.emplaceHashed(w.key, w.hash, uint32_t(rows.size()));
      if (added) {
        rows.push_back(Row{w.l.date, w.l.nn, w.l.kod, w.l.czg, w.l.kol});
        return;
      }
      Row& r = rows[*slot];
      // A line of the same or a later date replaces the figures, so among equal dates the line
      // taken last wins: dates 10, 8, 10 leave the figures of the third line.
      if (!(r.dat > w.l.date)) {
        r.dat = w.l.date;
        r.cen = w.l.czg;
        r.kol = w.l.kol;
      }
    }
    void line(const SaleLine& l) {
      if (given == 0) {
        // Room for a package's rows taken by a part that has lines only.
        rows.reserve(1 << 14);
        at.reserve(1 << 14);
      }
      // With eight lines waiting the oldest is taken before its slot is reused: the ninth line
      // goes to slot 0, which held the first.
      if (given - taken == kBehind) take(ring[taken++ % kBehind]);
      // Buyer in the upper half, goods code in the lower. The casts to uint32_t keep a negative
      // goods code from spreading its sign bits over the buyer.
      const uint64_t key = (uint64_t(uint32_t(l.kod)) << 32) | uint32_t(l.nn);
      const size_t h = at.hashOf(key);
      at.prefetchHashed(h);
      ring[given++ % kBehind] = {l, key, h};
    }
    void finish() {
      while (taken < given) take(ring[taken++ % kBehind]);
    }
  };
  // With parts 0 the walk takes as many as the lines ask for, on the
  // process's cores at most.
  std::vector<Part> made(size_t(parts > 0 ? parts : std::max(sys::usableCores(), 1)));
  std::unordered_map<int32_t, bool> passes;  // the group test once per buyer
  handheldStorage().ForEachSaleLineInParts(
      parts > 0 ? parts : 0,
      [&](int32_t kod) {
        auto it = passes.find(kod);
        if (it == passes.end()) it = passes.emplace(kod, BuyerInGroups(kod, groups)).first;
        return it->second;
      },
      [&](int part, const SaleLine& l) { made[size_t(part)].line(l); });
  size_t total = 0;
  for (Part& p : made) {
    // Up to eight lines still wait in each ring; without this they would be missing from the rows.
    p.finish();
    total += p.rows.size();
  }
  // The key texts hold digits, "-" and "=" only: compared as bytes they
  // compare as text without regard to case. Each text, padded with noughts
  // to 24 bytes, is three big-endian words: compared as numbers, in order,
  // they compare as the texts do.
  // A row's figures ride with its key, so that the rows are written in
  // order without a look back into the table.
  struct Key {
    uint64_t w[3];
    int32_t code, codeKl;
    double cen, kol;
  };
  std::vector<Key> order;
  order.reserve(total);
  for (const Part& part : made)
    for (const Row& r : part.rows) {
      std::array<char, 24> text{};
      // The longest number, with its sign, takes 11 characters, so both and the "=" fill at most
      // 23 of the 24 bytes.
      char* end = std::to_chars(text.data(), text.data() + 11, r.codeKl).ptr;
      *end++ = '=';
      std::to_chars(end, text.data() + 23, r.code);
      Key k{{}, r.code, r.codeKl, r.cen, r.kol};
      for (int w = 0; w < 3; ++w) {
        uint64_t v = 0;
        // The first character becomes the highest byte, so comparing the words as numbers compares
        // the texts from the left on any processor.
        for (int b = 0; b < 8; ++b) v = (v << 8) | static_cast<unsigned char>(text[size_t(w * 8 + b)]);
        k.w[w] = v;
      }
      order.push_back(k);
    }
  // This is text order, not number order: "10=3" comes before "5=12", and also before "1=3", since
  // "0" sorts below "=". Pairs are unique, so no ties arise.
  std::sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
    if (a.w[0] != b.w[0]) return a.w[0] < b.w[0];
    if (a.w[1] != b.w[1]) return a.w[1] < b.w[1];
    return a.w[2] < b.w[2];
  });
  // Written as bytes, each row in place: the file is ASCII, and a large
  // package has hundreds of thousands of rows.
  QByteArray out;
  // 180 bytes per row is an estimate to avoid regrowth; the array still grows if rows come out
  // longer.
  out.reserve(qsizetype(order.size()) * 180 + 200);
  out += "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<tabLastCen xmlns=\"";
  out += kXmlns;
  out += "\">\r\n";
  char buf[512];
  // Returns the place behind the copied text so that calls can be chained. No end mark is written,
  // so the length always comes from p - buf.
  auto put = [](char* p, std::string_view s) { return static_cast<char*>(std::memcpy(p, s.data(), s.size())) + s.size(); };
  for (const Key& r : order) {
    char* p = put(buf, "    <rowLastCen>\r\n        <Code>");
    p = std::to_chars(p, p + 12, r.code).ptr;
    p = put(p, "</Code>\r\n        <CodeKl>");
    p = std::to_chars(p, p + 12, r.codeKl).ptr;
    p = put(p, "</CodeKl>\r\n        <Cen>");
    const int cen = FmtNumPointInto(p, 2, 2, r.cen);
    if (cen >= 0) {
      p += cen;
    } else {
      // A negative length means the figure was not written in place. What the buffer holds is
      // appended first, then the figure as ordinary text, and the buffer starts anew, which keeps
      // the pieces in order.
      const QByteArray t = FmtNumPoint(2, 2, r.cen).toLatin1();
      out.append(buf, p - buf).append(t);
      p = buf;
    }
    p = put(p, "</Cen>\r\n        <Kol>");
    // Zero bypasses the formatter and is written as a single digit, as kolText does.
    const int kol = r.kol == 0 ? 0 : NumPointInto(p, IsWholeNumber(r.kol) ? 0 : 2, r.kol);
    if (r.kol == 0) {
      *p++ = '0';
    } else if (kol >= 0) {
      p += kol;
    } else {
      const QByteArray t = kolText(r.kol).toLatin1();
      out.append(buf, p - buf).append(t);
      p = buf;
    }
    p = put(p, "</Kol>\r\n    </rowLastCen>\r\n");
    out.append(buf, p - buf);
  }
  out += "</tabLastCen>\r\n";
  return out;
}

void ExportLastCenInPPC(const std::array<int32_t, 25>& groups, const QString& folder) {
  writeBytes(fs::joinPath(folder, QStringLiteral("FDAT/lastcen.zz")), LastCenBytes(groups));
}

// Lays out three settings as name and value blocks. A limit that is not a whole number becomes 100
// for MaxSaleProc and 0 for MinSum, so the file always carries all three.
QStringList OptionsLines(const QString& maxSaleProc, bool notControlBox, const QString& minSum) {
  QStringList out = {QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"),
                     QStringLiteral("<datOptions xmlns=\"%1\">").arg(QLatin1String(kXmlns))};
  auto block = [&](const char* name, int v) {
    out << QStringLiteral("    <OptionsTab>") << QStringLiteral("        <PName>%1</PName>").arg(QLatin1String(name))
        << QStringLiteral("        <PVal>%1</PVal>").arg(v) << QStringLiteral("    </OptionsTab>");
  };
  block("MaxSaleProc", wholeOr(maxSaleProc, 100));
  block("NotControlBox", notControlBox ? 1 : 0);
  block("MinSum", wholeOr(minSum, 0));
  out << QStringLiteral("</datOptions>");
  return out;
}

PackageWriter::PackageWriter(const HandheldProfile& profile, const QString& destDir) : P(profile), DestDir(destDir) {}

QString PackageWriter::Fdat(const QString& name) const { return fs::joinPath(DestDir, QStringLiteral("FDAT/") + name); }
QString PackageWriter::Prices(const QString& name) const {
  return fs::joinPath(DestDir, QStringLiteral("Прайс_листы/") + name);
}

// Writes into folders that may hold an earlier package. The configuration code decides on the
// extra files; pack() later skips those not present.
void PackageWriter::WriteAll() {
  HandheldStorage& st = handheldStorage();
  const QString code = globals().ConfigCode;
  const bool varnet = code == QLatin1String("Varnet");
  ExportPrices();
  ExportPriceKinds();
  ExportClients();
  ExportDebts();
  ExportHistory();
  ExportTrustList();
  ExportBlockedGroups();
  if (code == QLatin1String("Delgor")) ExportLastCen();
  ExportPriceNet();
  ExportDocStatus();
  if (varnet)
    st.RunTwin([] {}, [this] {
      ExportABC();
      ExportSKUInfo();
      ExportActTov();
      ExportControlBox();
    });
  // Here the list is written directly, while the Varnet branch above reaches it through RunTwin.
  if (code == QLatin1String("Kamvel")) ExportActTov();
  ExportPriceSet();
  if (varnet) st.RunTwin([] {}, [this] { ExportReturnBase(); });
  ExportOptions();
}

// Builds the main list, then the separate goods base, then the additional lists. Each gets a fresh
// TPriceBuild with defaults, so no setting carries over from one list to the next.
void PackageWriter::ExportPrices() {
  goods::GroupSet set{};
  for (size_t i = 0; i < set.size(); ++i) set[i] = P.SetGr[i];
  {
    goods::TPriceBuild b;
    b.InitDefaults();
    goods::WorkInPPC(b, P.Sh, set, FNBlankPrice, DestDir, -1, 0, P.UseSaleGr, false);
  }
  // With equal numbers no separate base is built, and pack() copies price.zz in its place.
  if (P.ShVAN != P.Sh) {
    goods::TPriceBuild b;
    b.InitDefaults();
    goods::WorkBazaInPPC(b, P.ShVAN, FNBlankPrice, DestDir);
  }
  for (int sh : P.DopSh) {
    // The main list is already written, so a repeat of its number is passed over.
    if (sh == P.Sh) continue;
    goods::TPriceBuild b;
    b.InitDefaults();
    goods::WorkInPPC(b, sh, set, FNBlankPrice, DestDir, -1, 0, P.UseSaleGr, true);
  }
}

void PackageWriter::ExportPriceKinds() {
  goods::GroupSet set{};
  for (size_t i = 0; i < set.size(); ++i) set[i] = P.SetGr[i];
  for (size_t i = 0; i < 3; ++i) {
    // -1 marks an unused slot, whose percent text is then not checked at all.
    if (P.DP[i] == -1) continue;
    bool ok = false;
    const int percent = P.Proc[i].trimmed().toInt(&ok);
    // A percent that is not a whole number stops the package: the exception leaves WriteAll, and
    // BuildPaket logs it and returns false.
    if (!ok)
      throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(P.Proc[i]).toStdString());
    goods::TPriceBuild b;
    b.InitDefaults();
    goods::WorkInPPC(b, P.Sh, set, FNBlankPriceDC, DestDir, P.DP[i], percent, false, false);
  }
}

void PackageWriter::ExportClients() {
  handheldStorage().ExportClients(P.GrupKl, extra(P), DestDir, P.Sh, P.SelMg);
}

void PackageWriter::ExportDebts() {
  reports::TListNk nk;
  nk.C.FVideoDolg = true;
  // With neither debt option chosen, the overload without groups is used instead of passing 25
  // zeros.
  if (!P.DolgKl && !P.DolgKlDop) {
    nk.ExportInPPC(DestDir);
    return;
  }
  // Slot 0 is for the main group and slots 1 to 24 for the additional ones; a part not chosen
  // stays zero.
  std::array<int32_t, 25> g{};
  if (P.DolgKl) g[0] = P.GrupKl;
  if (P.DolgKlDop)
    for (size_t i = 0; i < 24; ++i) g[i + 1] = P.GrupDopKl[i];
  nk.ExportInPPC(g, DestDir, P.InitDolg);
}

void PackageWriter::ExportHistory() {
  TRepHistoryPPC h;
  if (!P.Hist && !P.HistDop) {
    h.ExportInPPC(DestDir);
    return;
  }
  std::array<int32_t, 25> g{};
  // With only the additional groups chosen, slot 0 stays zero and the main group's clients are
  // left out unless they also belong to one of the others.
  if (P.Hist) g[0] = P.GrupKl;
  if (P.HistDop)
    for (size_t i = 0; i < 24; ++i) g[i + 1] = P.GrupDopKl[i];
  h.ExportInPPC(g, DestDir);
}

void PackageWriter::ExportTrustList() {
  TTrustJournal j;
  // The journal has to be loaded before the export reads it.
  j.Load();
  TrustExportInPPC(j, P.CodeDL, DestDir, P.IndM);
}

void PackageWriter::ExportBlockedGroups() {
  const QString path = fs::joinPath(DestDir, QStringLiteral("info.txt"));
  // Removed first because the returns below write nothing: otherwise an earlier notice would stay
  // and pack() would copy it into the folder package.
  QFile::remove(fs::resolveNoCase(path));
  QString text;
  {
    // The lock covers reading the limits only; the block closes before the notice is written.
    FlatStoreLocker lock(FlatLockRead);
    const QString file = fileTable().GrLimit.path;
    if (!QFileInfo::exists(fs::resolveNoCase(file))) return;
    TypedFile<TGrLimitRec> f(file);
    f.open();
    const qint64 n = f.count();
    for (int32_t c : P.Groups()) {
      // The group code is also the record number, so it must lie below the count. Codes up to 100
      // are passed over: with 150 records, 101 to 149 are read.
      if (c <= 100 || c >= n) continue;
      if (!f.read(c).FlagB()) continue;
      text += NameKl(c, false) + QStringLiteral("\r\n");
      // The list is held to 255 characters, line breaks included: 250 and a name of ten with its
      // break make 262, cut back to 255. Later names are then cut away too.
      if (text.size() > 255) text = text.left(255);
    }
    f.close();
  }
  if (text.isEmpty()) return;
  writeBytes(path, (QStringLiteral("Блокированны группы клиентов\r\n") + text + QStringLiteral("\r\n")).toUtf8());
}

void PackageWriter::ExportLastCen() { ExportLastCenInPPC(P.Groups(), DestDir); }

void PackageWriter::ExportPriceNet() {
  if (!globals().VideoAddCen) return;
  const QString db = fs::joinPath(globals().DirCommon, QStringLiteral("DopInfKl.db"));
  if (!QFileInfo::exists(db)) return;
  try {
    lite::Db d;
    d.open(db);
    // The table itself is looked up first, since a database without it is an ordinary case and
    // simply gives no file.
    auto t = lite::Table::query(
        d, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'tab_price_net'"));
    if (t->count() == 0) return;
    auto rows = lite::Table::query(d, QStringLiteral("SELECT * FROM tab_price_net "));
    pugi::xml_document doc;
    pugi::xml_node root = newDoc(doc, "DataSet");
    for (rows->first(); !rows->eof(); rows->next()) {
      pugi::xml_node n = root.append_child("PRec");
      child(n, "CodeKl", QString::number(rows->asInt64(QStringLiteral("code_kl"))));
      child(n, "CodeTov", QString::number(rows->asInt64(QStringLiteral("code_tov"))));
    }
    saveDoc(doc, Fdat(QStringLiteral("p_net.zz")));
  } catch (...) {
    // The price net is optional: a file it cannot read writes nothing.
  }
}

void PackageWriter::ExportDocStatus() {
  HandheldStorage& st = handheldStorage();
  st.RunTwin([] {}, [&] {
    const QDate today = sys::clock().today();
    const TDateTime midnight = fromQDate(today);
    pugi::xml_document doc;
    pugi::xml_node root = newDoc(doc, "DataSet");
    // The range runs from midnight sixteen days ago to the coming midnight, so all of today is
    // inside: on the 20th, from the 4th to the start of the 21st.
    for (const DocStatusRow& r : st.DocStatusRows(midnight - 16, midnight + 1)) {
      pugi::xml_node n = root.append_child("Docum");
      child(n, "UID", r.uid);
      child(n, "DocF1", r.docF1);
      child(n, "DocStatusD", r.docStatusD);
      child(n, "Info", r.info);
      child(n, "CodeKl", r.codeKl);
      child(n, "SumZ", r.sumZ);
      child(n, "SumDoc", r.sumDoc);
    }
    saveDoc(doc, Fdat(QStringLiteral("doc_stat.zz")));
  });
}

void PackageWriter::ExportABC() {
  pugi::xml_document doc;
  pugi::xml_node root = newDoc(doc, "DataSet");
  for (const AbcRow& r : handheldStorage().AbcRows()) {
    pugi::xml_node n = root.append_child("Rec");
    attr(n, "f0", QString::number(r.nn));
    attr(n, "f1", QString::number(r.codeKl));
    attr(n, "f2", DblToStr1d5(r.avgKol));
    attr(n, "f3", r.codeAbc);
  }
  saveDoc(doc, Fdat(QStringLiteral("abc.zz")));
}

void PackageWriter::ExportSKUInfo() {
  const QDate today = sys::clock().today();
  // Starts at the first day of the previous month; in January that is the first of December of the
  // year before.
  const QDate from = QDate(today.year(), today.month(), 1).addMonths(-1);
  pugi::xml_document doc;
  pugi::xml_node root = newDoc(doc, "DataSet");
  for (const SkuRow& r : handheldStorage().SkuRows(fromQDate(from))) {
    pugi::xml_node n = root.append_child("Rec");
    attr(n, "kod", QString::number(r.kod));
    attr(n, "dat", toQDate(r.date).toString(QStringLiteral("yyyy-MM-dd")));
    attr(n, "nn", QString::number(r.nn));
    attr(n, "s", QString::number(r.s));
    attr(n, "kol", FmtNumPoint(0, 3, double(int64_t(r.kol))));
    attr(n, "gname", groupName(r.s));
  }
  saveDoc(doc, Fdat(QStringLiteral("sku_info.zz")));
}

void PackageWriter::ExportActTov() {
  pugi::xml_document doc;
  pugi::xml_node root = newDoc(doc, "DataSet");
  for (const QString& c : handheldStorage().ActTovCodes()) attr(root.append_child("Rec"), "model", c.trimmed());
  saveDoc(doc, Fdat(QStringLiteral("act_tov.zz")));
}

void PackageWriter::ExportControlBox() {
  pugi::xml_document doc;
  pugi::xml_node root = newDoc(doc, "DataSet");
  for (const auto& [model, box] : handheldStorage().ControlBoxRows()) {
    pugi::xml_node n = root.append_child("Rec");
    attr(n, "model", QString::number(model));
    // Whole box sizes carry no decimals; others use the number of digits set for quantities.
    attr(n, "box", IsWholeNumber(box) ? whole(box) : FmtNumPoint(0, globals().DigitsKol, box));
  }
  saveDoc(doc, Fdat(QStringLiteral("control_box.zz")));
}

void PackageWriter::ExportPriceSet() {
  std::vector<TBzElem> goods;
  bool loaded = false;
  // A slot is used only if it has a display name, is not marked as none and its file exists. The
  // display name becomes the output file's name, so two slots with the same name would write to
  // the same one.
  for (size_t i = 0; i < 15; ++i) {
    const QString file = fs::joinPath(globals().DirBase, QStringLiteral("Price/") + P.DopPrice[i] + QStringLiteral(".prc"));
    const QString name = P.NameDopPrice[i].trimmed();
    if (name.isEmpty() || P.DopPrice[i] == QLatin1String("(нет)") || !QFileInfo::exists(fs::resolveNoCase(file)))
      continue;
    // The goods are loaded at the first usable slot and shared by the rest; with no usable slot
    // they are not loaded at all.
    if (!loaded) {
      goods = goods::goodsStorage().loadPriceSetGoods(P.Sh, 0);
      loaded = true;
    }
    goods::ExportInPPC(fs::resolveNoCase(file), name + QStringLiteral(".zz"), FNBlankPrice, DestDir, P.Sh, goods);
  }
}

void PackageWriter::ExportReturnBase() {
  // Merged by goods code, ordered by the code's text (10 before 9).
  std::map<QString, ReturnBatch> rows;
  for (const ReturnBatch& b : handheldStorage().ReturnBatches(P.Sh)) {
    const QString key = QString::number(b.nn);
    auto it = rows.find(key);
    // The first batch of a code supplies the name, group and other figures. Later ones add their
    // quantity and can only lower the price: 3 at 50 and 2 at 45 become 5 at 45.
    if (it == rows.end()) {
      ReturnBatch r = b;
      r.name = trimNameTail(CleanStrExport(b.name));
      rows.emplace(key, r);
    } else {
      it->second.kol += b.kol;
      if (b.p_c < it->second.p_c) it->second.p_c = b.p_c;
    }
  }
  pugi::xml_document doc;
  pugi::xml_node root = newDoc(doc, "NewDataSet");
  for (const auto& [key, r] : rows) {
    pugi::xml_node n = root.append_child("Baza");
    child(n, "Name", r.name);
    child(n, "OstKol", FmtNumPoint(0, 3, r.kol));
    child(n, "Cen", FmtNumPoint(0, 3, r.p_c));
    child(n, "Kol", QStringLiteral("0"));
    child(n, "Code", QString::number(r.nn));
    child(n, "Sale", QStringLiteral("0"));
    child(n, "Mip", FmtNumPoint(0, 3, r.mip));
    child(n, "OnSet", QStringLiteral("_"));
    child(n, "Grup", groupName(r.s));
    child(n, "LongName", r.name);
    child(n, "OnSetCountt", QStringLiteral("0"));
    child(n, "ProcNDS", whole(r.pnds));
    child(n, "LastKol", QStringLiteral("0"));
    child(n, "Factory", QString());
    child(n, "Gravity", FmtNumPoint(0, 3, r.mip2));
    // These elements have no value here but are still written, so every row has the same set.
    for (const char* e : {"ZCen", "NewCen", "Country", "Decl"}) child(n, e, QString());
  }
  pugi::xml_node info = root.append_child("Info");
  child(info, "DateD", QString());
  child(info, "Prim", QString());
  // The number is padded to two digits, giving DopInfo01 to DopInfo10; only the tenth is filled,
  // with the price list number.
  for (int i = 1; i <= 10; ++i)
    child(info, QStringLiteral("DopInfo%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
          i == 10 ? QString::number(P.Sh) : QString());
  for (const char* e : {"ZNom", "InSum", "StartTime", "GPSInfo"}) child(info, e, QString());
  // The flag writes the many empty elements as tag pairs, unlike the other document files here.
  saveDoc(doc, Prices(QStringLiteral("vozvrat.zz")), true);
}

void PackageWriter::ExportOptions() {
  writeLines(Fdat(QStringLiteral("s-config.zz")), OptionsLines(P.MaxSaleProc, P.NotControlBox, P.MinSum));
}

}  // namespace lmw::reps

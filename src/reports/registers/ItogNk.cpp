/*
 * Merges several stored sales invoices into one set of print lines and serves that set as named
 * values to blanks and templates. A load empties the lists and passes the lines of the chosen
 * invoices through Treat, which sums a line into an equal one or inserts it where Compare puts it.
 * The conditions, ANom and BoxTypes among them, must be set before the load, because sorting and
 * merging happen while reading. ValueZ and ValueT then only read the results. SaveToArchive copies
 * the stored records, not the merged lines, under a number by which LoadArchive finds them again.
 */
#include "reports/registers/ItogNk.h"
#include "reports/framework/RepStorage.h"
#include "reports/registers/RegisterFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/Dictionaries.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "reports/framework/RepConditions.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {
ItogNkBlanks* g_blanks = nullptr;

using regfiles::OpenFile;  // closes a record file on every way out of a loader

// Only the end is stripped, of blanks and underscores in any mix: " Box_ _" becomes " Box".
QString trimName(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('_'))) --n;
  return s.left(n);
}

// Windows-1251 byte order.
int cmpBytes(const QString& a, const QString& b) {
  const QByteArray x = cp::toCp1251(a), y = cp::toCp1251(b);
  // memcmp takes the bytes as unsigned, so letters above 127 sort after the Latin ones. When one
  // text is the start of the other, the shorter goes first.
  const int c = std::memcmp(x.constData(), y.constData(), static_cast<size_t>(std::min(x.size(), y.size())));
  if (c != 0) return c < 0 ? -1 : 1;
  return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

QString fmtQ(int w, double x) { return FmtKolNZero(w, globals().DigitsKol, QStringLiteral("- "), false, x); }
QString fmtM(int w, double x) { return FmtNumNZero(w, globals().DigCen, QStringLiteral("- "), x); }

}  // namespace

void SetItogNkBlanks(ItogNkBlanks* b) { g_blanks = b; }
ItogNkBlanks* itogNkBlanks() { return g_blanks; }

// Digits are gathered into a token and any other byte ends it, so "105; 107" gives 105 and 107,
// and "5-7" gives 5 and 7, not a range. Order and repeats are kept; zero is dropped.
std::vector<int32_t> ParseDocNumbers(const QString& text) {
  std::vector<int32_t> out;
  const QByteArray bytes = cp::toCp1251(text.trimmed());
  QByteArray token;
  auto flush = [&] {
    bool ok = false;
    // An empty token leaves ok false, so neighbouring separators add nothing. A run of digits too
    // long for 32 bits fails the conversion and is dropped as well.
    const int32_t v = token.isEmpty() ? 0 : token.toInt(&ok);
    if (ok && v > 0) out.push_back(v);
    token.clear();
  };
  for (char c : bytes) {
    if (c >= '0' && c <= '9')
      token += c;
    else
      flush();
  }
  flush();  // the last number counts without a separator behind it
  return out;
}

bool TItogNk::IsSelectedNumber(int32_t n) const { return std::find(ANom.begin(), ANom.end(), n) != ANom.end(); }

void TItogNk::ClearLines() { Lines.clear(); }

// One of three orders applies: by container name, by the sn field, or by a built text key,
// optionally after the section. The fields read here are not changed by merging, so a line in
// Lines stays in its right place when its quantity grows.
int TItogNk::Compare(const TNkElem& a, const TNkElem& b) const {
  const Globals& g = globals();
  int c = 0;
  if (FlagSortBox) {
    // The sign is turned, so container names run downwards and lines without one come last, while
    // the goods names within a container run upwards.
    c = -cmpBytes(a.tl.prim(), b.tl.prim());
    if (c == 0) c = cmpBytes(a.tl.name(), b.tl.name());
  } else if (g.UseSortN) {
    c = a.tl.sn() < b.tl.sn() ? -1 : (a.tl.sn() > b.tl.sn() ? 1 : 0);
    if (c == 0) c = cmpBytes(a.tl.name(), b.tl.name());
  } else {
    // Numbers are put before the name padded with zeros, so that text order equals number order:
    // group 7, code 123 and both settings on give "007 000123 name". This holds up to three digits
    // of group and six of code.
    auto key = [&](const Prihod_2& t) {
      QString k = t.name();
      if (g.UseCode) k = QStringLiteral("%1 ").arg(static_cast<long long>(std::trunc(t.nn())), 6, 10, QLatin1Char('0')) + k;
      if (g.UseSortGrupDoc) k = QStringLiteral("%1 ").arg(t.s(), 3, 10, QLatin1Char('0')) + k;
      return k;
    };
    if (g.UseSortSek) c = a.tl.sek() < b.tl.sek() ? -1 : (a.tl.sek() > b.tl.sek() ? 1 : 0);
    if (c == 0) c = cmpBytes(key(a.tl), key(b.tl));
  }
  // A tie gives -1 whichever line comes first, which suits the insertion in Treat. For the same
  // reason "Compare < 0" is no strict ordering and must not be handed to std::sort.
  return c > 0 ? 1 : -1;
}

// The line is taken by value because its date and prices may be changed before it is stored. These
// changes come before the merge, which compares the changed prices.
void TItogNk::Treat(Prihod_2 line, const Naklad_1& hdr, bool fromFiles) {
  const Globals& g = globals();
  if (DatSale) line.setDt_pr(DMYToPackDate(hdr.d(), hdr.m(), hdr.g()));
  // Prices are turned into roubles at the rate of the line's own invoice. A price of 10 at rates
  // 90 and 92 becomes 900 and 920, so MergeSamePrice keeps two lines. Database lines keep the
  // prices they were read with.
  if (fromFiles && g.FlagUseVal && !g.UseRub) {
    line.setCen(line.cen() * hdr.kurs());
    line.setCz(line.cz() * hdr.kurs());
    line.setCzg(line.czg() * hdr.kurs());
  }
  if (DopWork != MergeNone) {
    for (TNkElem& e : Lines) {
      const Prihod_2& t = e.tl;
      if (t.nn() != line.nn() || t.s() != line.s() || t.sek() != line.sek()) continue;
      if (DopWork == MergeSamePrice && t.czg() != line.czg()) continue;
      if (DopWork == MergeByRealDate && t.dt_r() != line.dt_r()) continue;
      // Only the quantity is added; price, dates and the other fields stay those of the first line
      // met. Under MergeAnyPrice 2 pieces at 10 and then 3 at 12 become 5 at 10.
      e.tl.setKol(t.kol() + line.kol());
      return;
    }
  }
  TNkElem e = TNkElem::Create02(line);
  // After every line it does not go before: equal keys keep reading order.
  auto at = std::find_if(Lines.begin(), Lines.end(), [&](const TNkElem& x) { return Compare(x, e) > 0; });
  Lines.insert(at, std::move(e));
}

// Walks the headers in file order, not in the order of ANom. Zag is overwritten by each invoice
// taken, so it ends as the last one in the file.
void TItogNk::loadFiles(const StoreFile& headers, const StoreFile& lines, bool archive) {
  OpenFile<Naklad_1> nz(headers);
  OpenFile<Prihod_2> nt(lines);
  const qint64 n = nz.file.count();
  for (qint64 i = 0; i < n; ++i) {
    const Naklad_1 h = nz.file.read(i);
    // In the archive dop_sf_n holds the archive number that SaveToArchive wrote, so it selects the
    // whole set; in the invoice files the invoice number is looked up in ANom.
    if (h.n() < 1 || (archive ? h.dop_sf_n() != ArhNom : !IsSelectedNumber(h.n()))) continue;
    Zag = h;
    TZagNkl z;
    z.Rec = h;
    ListNk.push_back(z);
    // An invoice's lines sit at bp + 1 .. ep: with bp 10 and ep 13 the three records 11 to 13 are
    // read. Equal values mean an invoice without lines.
    if (h.ep() > h.bp())
      for (const Prihod_2& t : nt.file.readMany(h.bp() + 1, h.ep() - h.bp())) Treat(t, h, true);
  }
}

void TItogNk::LoadInvoicesFile() {
  FlatStoreLocker lock(FlatLockRead);
  loadFiles(fileTable().nz_a, fileTable().nt_a, false);
}

void TItogNk::LoadArchive() {
  FlatStoreLocker lock(FlatLockRead);
  // SaveToArchive creates both files when it first runs; until then there is nothing to load and
  // the lists stay empty.
  if (!fs::exists(fileTable().nz_it.path) || !fs::exists(fileTable().nt_it.path)) return;  // an empty archive
  loadFiles(fileTable().nz_it, fileTable().nt_it, true);
}

// One row of the query is one invoice line with its header's fields beside it, so the header is
// rebuilt on every row but listed only when its number is new. Without chosen numbers no query is
// run.
bool TItogNk::LoadInvoicesSQL() {
  bool delivered = false;
  if (ANom.empty()) return false;
  const bool varnet = globals().ConfigCode == QLatin1String("Varnet");
  fb::Query* q = varnet ? DataModJournals().SelectRepNklFullSet2(ANom) : DataModJournals().SelectRepNklFullSet(ANom);
  if (!q) return false;
  q->open();
  struct Closer {
    fb::Query* q;
    // The destructor may run while another exception is on its way, and a second one leaving it
    // would end the program. So an error of closing is dropped here.
    ~Closer() {
      try {
        q->close();
      } catch (...) {
      }
    }
  } closer{q};
  const bool hasType = q->hasField(QStringLiteral("CODE_TYPE"));
  for (; !q->eof(); q->next()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*q);
    Prihod_2 t = TDmDocs::FieldsToRecTl(*q);
    t.setBox1(0);
    if (hasType && !q->isNull(QStringLiteral("CODE_TYPE"))) {
      t.setBox1(q->asInt(QStringLiteral("CODE_TYPE")));
      // The container name replaces the note because Compare sorts on the note under FlagSortBox.
      // It is found only if BoxTypes was filled before the load.
      t.setPrim(PackTypeName(t.box1()).left(250));
    }
    if (h.StatusD() == 1) delivered = true;
    if (std::none_of(ListNk.begin(), ListNk.end(), [&](const TZagNkl& z) { return z.Rec.n() == h.n(); })) {
      Zag = h;
      TZagNkl z;
      z.Rec = h;
      ListNk.push_back(z);
    }
    Treat(t, h, false);
  }
  return delivered;
}

bool TItogNk::Load(bool fromArchive) {
  ListNk.clear();
  ClearLines();
  // Only the database loader reports delivered invoices; a load from the files or the archive
  // returns false.
  bool delivered = false;
  if (fromArchive)
    LoadArchive();
  else
    repStorage().RunTwin([&] { LoadInvoicesFile(); }, [&] { delivered = LoadInvoicesSQL(); });
  // Done after the loaders, since they leave the header of a read invoice in Zag. The "kl_" values
  // are looked up by this buyer code.
  Zag.setKod(SelKl);
  Zag.setPl(BuyerName.left(25));
  return delivered;
}

// Copies the headers and line records of the chosen invoices to the end of the archive. The write
// lock covers both the counting and the appending, so two savers under this lock can't take the
// same number.
int TItogNk::SaveToArchive() {
  const StoreFile& zf = fileTable().nz_it;
  const StoreFile& tf = fileTable().nt_it;
  FlatStoreLocker lock(FlatLockWrite);
  for (const StoreFile* f : {&tf, &zf})
    if (!fs::exists(f->path)) {
      TypedFile<Prihod_2> created(f->path);
      created.rewrite();
      created.close();
    }
  OpenFile<Naklad_1> nz(fileTable().nz_a);
  OpenFile<Prihod_2> nt(fileTable().nt_a);
  OpenFile<Naklad_1> az(zf);
  OpenFile<Prihod_2> at(tf);
  // The header count before appending is the new number. With 7 headers stored the set gets 7; if
  // it adds 3 invoices, the next set gets 10.
  ArhNom = static_cast<int>(az.file.count());
  const qint64 n = nz.file.count();
  std::vector<int32_t> done;
  for (qint64 i = 0; i < n; ++i) {
    Naklad_1 h = nz.file.read(i);
    if (h.n() <= 0 || !IsSelectedNumber(h.n())) continue;
    if (std::find(done.begin(), done.end(), h.n()) != done.end()) continue;  // a number given twice is kept once
    done.push_back(h.n());
    // Changed only in the copy that goes to the archive; the invoice file keeps its own value.
    h.setDop_sf_n(ArhNom);
    const qint64 bp = at.file.count();
    // The record before the invoice's first line goes along, so the lines
    // sit at bp + 1 .. ep in the archive as in the invoice files.
    if (h.ep() >= h.bp())
      for (const Prihod_2& t : nt.file.readMany(h.bp(), h.ep() - h.bp() + 1)) at.file.append(t);
    // The places are renumbered for the archive. With 50 line records there, an invoice at bp 10,
    // ep 13 is copied to 50..53 and gets bp 50 and ep 53, so loadFiles reads 51 to 53.
    h.setBp(static_cast<int32_t>(bp));
    h.setEp(static_cast<int32_t>(at.file.count() - 1));
    // The header goes last: if copying the lines fails, the archive holds lines that no header
    // points to, not a header with missing lines.
    az.file.append(h);
  }
  return ArhNom;
}

// The search starts at the second entry, so a code that stands only in the first one gives an
// empty name, as an unknown code does.
QString TItogNk::PackTypeName(int32_t code) const {
  for (size_t i = 1; i < BoxTypes.size(); ++i)
    if (BoxTypes[i].code == code) return BoxTypes[i].name;
  return {};
}

double TItogNk::TotalKol() const {
  double s = 0;
  for (const TNkElem& e : Lines) s += e.tl.kol();
  return s;
}

double TItogNk::TotalPackages() const {
  double s = 0;
  // A line with no pack size counts its pieces as packages: 24 pieces in packs of 12 add 2, and 24
  // pieces with pack size 0 add 24. TotalsByPackType adds no packages for such a line.
  for (const TNkElem& e : Lines) s += e.tl.kmp() != 0 ? e.tl.kol() / e.tl.kmp() : e.tl.kol();
  return s;
}

double TItogNk::TotalWeight() const {
  double s = 0;
  for (const TNkElem& e : Lines) s += e.tl.kol() * e.tl.kmp2();
  return s;
}

std::pair<double, double> TItogNk::TotalsByPackType(int32_t code) const {
  double kol = 0, pk = 0;
  for (const TNkElem& e : Lines) {
    if (e.tl.box1() != code) continue;
    kol += e.tl.kol();
    if (e.tl.kmp() != 0) pk += e.tl.kol() / e.tl.kmp();
  }
  return {kol, pk};
}

QString TItogNk::QrText(const QString& prefix) const {
  QString s = prefix + QStringLiteral("/qr-nkl.php?doc=");
  // The numbers come from the invoices loaded, not from ANom, so a chosen number that was not
  // found is left out.
  for (const TZagNkl& z : ListNk) s += QString::number(z.Rec.n()) + QLatin1Char(';');
  return s;
}

// The prefix picks the card: "org_" the header's own organisation, anything else the buyer. An
// invalid result means an unknown name, while an empty string is a valid answer, and ValueZ relies
// on that difference.
QVariant TItogNk::cardValue(const QString& f) const {
  auto orBlank = [](const QString& a, const QString& b) { return a.trimmed().isEmpty() ? b : a; };
  const bool org = f.startsWith(QLatin1String("org_"));
  const Pk c = org ? DocOrgCard(Zag.org_code()) : KlientDir().AttrKSBuf(Zag.kod());
  // "org_" loses four characters and "kl_" three. "dog_" names stay whole, which is why the two
  // contract fields below are compared with f.
  const QString key = f.mid(org ? 4 : f.startsWith(QLatin1String("kl_")) ? 3 : 0);
  if (key == QLatin1String("name")) return orBlank(c.FullName(), c.name()).trimmed();
  if (key == QLatin1String("name_short")) return c.name().trimmed();
  if (key == QLatin1String("adres")) return c.adress().trimmed();
  if (key == QLatin1String("inn")) return c.inn().trimmed();
  if (key == QLatin1String("kpp")) return c.kpp().trimmed();
  if (key == QLatin1String("okpo")) return c.OKPO().trimmed();
  if (key == QLatin1String("okpd")) return c.OKPD().trimmed();
  if (key == QLatin1String("bank")) return c.bank().trimmed();
  if (key == QLatin1String("rs")) return c.rs().trimmed();
  if (key == QLatin1String("krs")) return c.krs().trimmed();
  if (key == QLatin1String("dop_name"))
    return (org ? orBlank(c.DopName(), c.name()) : orBlank(c.DopName(), orBlank(c.FullName(), c.name()))).trimmed();
  if (key == QLatin1String("dop_adres")) return orBlank(c.DopAdres(), c.adress()).trimmed();
  if (key == QLatin1String("dop_inn")) return orBlank(c.DopInn(), c.inn()).trimmed();
  if (key == QLatin1String("dop_kpp")) return orBlank(c.DopKpp(), c.kpp()).trimmed();
  if (key == QLatin1String("dop_okpo")) return orBlank(c.DopOKPO(), c.OKPO()).trimmed();
  if (key == QLatin1String("dop_okpd")) return orBlank(c.DopOKPD(), c.OKPD()).trimmed();
  if (org && key == QLatin1String("dir")) return c.okkod01().trimmed();
  if (org && key == QLatin1String("gb")) return c.okkod02().trimmed();
  if (org && key == QLatin1String("ip")) return QString();
  if (!org && key == QLatin1String("cell")) {
    const int cell = c.CellCode();
    // Codes run from 1 to 200 and the list from 0. A code outside gives an empty name instead of
    // reading past the list.
    return cell >= 1 && cell <= 200 ? trimName(namedLists().CellNames[static_cast<size_t>(cell - 1)].Name()) : QString();
  }
  if (f == QLatin1String("dog_num")) return c.DogNum().trimmed();
  if (f == QLatin1String("dog_date")) return c.DogDate() > 0 ? toQDate(c.DogDate()).toString(QStringLiteral("dd.MM.yy")) : QString();
  return {};
}

// Answers one field of the header data set, computing totals anew on each call. An invalid value
// tells the caller that the name is unknown.
QVariant TItogNk::ValueZ(const QString& f) const {
  const Naklad_1& z = Zag;
  if (f == QLatin1String("n") || f == QLatin1String("n_with_control")) return QString::number(z.n());
  if (f == QLatin1String("dop_sf_n") || f == QLatin1String("dop_sf_n_with_control")) return QString::number(z.dop_sf_n());
  if (f == QLatin1String("control_sf")) return 1;
  if (f == QLatin1String("doc_dat")) return DMYToStr(z.d(), z.m(), z.g());
  if (f == QLatin1String("dop_day_n")) return QString::number(z.dop_day_n());
  if (f == QLatin1String("prim")) return z.prim().trimmed();
  if (f == QLatin1String("prim2")) return z.prim2().trimmed();
  if (f == QLatin1String("it_str")) return static_cast<int>(Lines.size());
  if (f == QLatin1String("it_kol")) return fmtQ(10, TotalKol());
  if (f == QLatin1String("it_kmp")) return fmtQ(10, TotalPackages());
  if (f == QLatin1String("it_grav"))
    return FmtKolZero(5, 0, QStringLiteral("0"), std::trunc(TotalWeight())) + QStringLiteral(" кг");
  if (f.startsWith(QLatin1String("kl_")) || f.startsWith(QLatin1String("org_")) || f.startsWith(QLatin1String("dog_"))) {
    const QVariant v = cardValue(f);
    // A name the cards don't know goes on to the comparisons below instead of ending here.
    if (v.isValid()) return v;
  }
  if (f == QLatin1String("doc_car")) {
    const int c = z.car_code();
    if (c >= 1 && c <= 200) return trimName(namedLists().CarNames[static_cast<size_t>(c - 1)].Name());
    return QString();
  }
  if (f == QLatin1String("list_nkl")) {
    QString s;
    for (const TZagNkl& h : ListNk)
      s += QString::number(h.Rec.n()) + QLatin1Char(' ') + DMYToStr(h.Rec.d(), h.Rec.m(), h.Rec.g()) +
           QLatin1Char(' ') + NameKl(h.Rec.kod(), false) + QStringLiteral("\r\n");
    return s;
  }
  if (f == QLatin1String("list_info_box")) {
    QString s;
    for (const PackType& p : BoxTypes) {
      const auto [kol, pk] = TotalsByPackType(p.code);
      // Container types whose quantities are absent, or cancelled out by returns, get no text
      // line.
      if (kol <= 0) continue;
      s += p.name + QStringLiteral("  кол-во упаковок - ") + FmtKolZero(1, 1, QStringLiteral("0"), pk) +
           QStringLiteral("  кол-во штук - ") + FmtKolZero(1, 1, QStringLiteral("0"), kol) + QStringLiteral("\r\n");
    }
    return s;
  }
  return {};
}

// The record counts from 0, while the printed number "n" counts from 1. A record out of range or
// an unknown name gives an invalid value.
QVariant TItogNk::ValueT(int record, const QString& f) const {
  if (record < 0 || record >= static_cast<int>(Lines.size())) return {};
  const Prihod_2& t = Lines[static_cast<size_t>(record)].tl;
  if (f == QLatin1String("n")) return record + 1;
  if (f == QLatin1String("nn")) return static_cast<qlonglong>(std::trunc(t.nn()));
  if (f == QLatin1String("name")) return trimName(t.name());
  if (f == QLatin1String("kol")) return fmtQ(10, t.kol());
  if (f == QLatin1String("kmp")) return fmtQ(10, t.kmp());
  if (f == QLatin1String("kol_mp")) return t.kmp() == 0 ? QString() : fmtQ(10, t.kol() / t.kmp());
  if (f == QLatin1String("cen")) return fmtM(10, t.cen());
  if (f == QLatin1String("czg")) return fmtM(10, t.czg());
  if (f == QLatin1String("sum")) return fmtM(10, t.kol() * t.czg());
  if (f == QLatin1String("sum_cen")) return fmtM(10, t.kol() * t.cen());
  if (f == QLatin1String("mera")) {
    // The container name stands in for the unit of measure only in container order, and only when
    // the type has a name.
    if (FlagSortBox) {
      const QString n = PackTypeName(t.box1());
      if (!n.isEmpty()) return n;
    }
    return t.name7().trimmed();
  }
  if (f == QLatin1String("name5")) return trimName(t.name5());
  if (f == QLatin1String("cen_not_nds") || f == QLatin1String("sum_not_nds") || f == QLatin1String("sum_nds")) {
    const double sum = t.kol() * t.czg();
    // The tax is contained in the sum, so the net sum is what remains. If it is 20 in a sum of 120
    // for 4 pieces, the net sum is 100 and the net price 25.
    const double nds = SumNDSInSum(true, sum, t.pnds());
    if (f == QLatin1String("sum_nds")) return fmtM(10, nds);
    if (f == QLatin1String("sum_not_nds")) return fmtM(10, sum - nds);
    // A quantity of 0 prints a zero price instead of dividing by it.
    return t.kol() != 0 ? fmtM(10, (sum - nds) / t.kol()) : fmtM(10, 0);
  }
  if (f == QLatin1String("proc_nds")) return FmtKolZero(2, globals().DigCen, QStringLiteral("0"), t.pnds());
  if (f == QLatin1String("mera_kod")) return MeraCodeStr(t.name7().trimmed());
  if (f == QLatin1String("country")) return t.name3().trimmed();
  if (f == QLatin1String("country_kod")) return CountryCodeStr(t.name3().trimmed());
  if (f == QLatin1String("gtd")) return t.name4().trimmed();
  if (f == QLatin1String("gr_name")) {
    const int s = t.s();
    return s >= 1 && s <= 200 ? trimName(namedLists().GrupNamesLong[static_cast<size_t>(s - 1)].Name()) : QString();
  }
  if (f == QLatin1String("dt_r")) {
    if (t.dat_real() <= 36526.0) return QString();  // not after 1 January 2000
    return PackDateToStr(t.dt_r(), false);
  }
  return {};
}

// A missing setting or a failing read gives the default host, so a broken ini file does not stop
// the printing.
QString QrDocServerHost() {
  try {
    ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
    return ini.readString(QStringLiteral("QR"), QStringLiteral("DocServer"), QStringLiteral("localhost"));
  } catch (...) {
    return QStringLiteral("localhost");
  }
}

QString QrMapServer() {
  try {
    // The ini object may be absent; the default then applies, as it does after an error.
    if (const auto& ini = fileTable().iniMob.ini)
      return ini->readString(QStringLiteral("MapServer"), QStringLiteral("Server"), QStringLiteral("192.168.0.1:8080"));
  } catch (...) {
  }
  return QStringLiteral("192.168.0.1:8080");
}

}  // namespace lmw::reports

/*
 * Holds what several print forms share: the buffer of client debts, and the commands that sort,
 * merge and extend the lines of the document being printed. Forms reach it by numeric codes
 * through BlankSharedNum, BlankSharedStr and BlankDocCommand, which work on the lines held in
 * BlankContext and change them in place. Debts are summed from the store's files and kept for some
 * minutes, so that repeated questions do not read the files again. Opening debts and additional
 * sections come through printStorage, whose database side asks replaceable hooks and whose file
 * side reads the store or does nothing.
 */
#include "print/forms/BlankShared.h"
#include "print/PrintStorageImpl.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "db/dm/Clients.h"
#include "db/dm/Trade.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankInternal.h"
#include "print/text/TextPrint.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "platform/fs/RecordFile.h"

namespace lmw {

namespace {

struct DolgState {
  std::map<int32_t, double> buf;
  QDateTime time;  // of the last rebuild; invalid at start
};
DolgState& dolg() {
  static DolgState s;
  return s;
}
// The data module's readings, the defaults of the two hooks.
std::vector<std::pair<int32_t, double>> dataModInitDolg(int32_t org) {
  std::map<QString, TRecBufDolg> l;
  DataModClients().SelectInitDolg(org, l);
  std::vector<std::pair<int32_t, double>> out;
  for (const auto& [code, rec] : l) out.emplace_back(code.toInt(), rec.Dolg);
  return out;
}
std::vector<QString> dataModDopGr3(const std::vector<int32_t>& nn) {
  auto& dm = DataModTrade();
  std::vector<QString> out;
  // All names are read in one R11 transaction, which is ended on an error too before the error
  // goes on to the caller.
  dm.StartR11();
  try {
    for (int32_t n : nn) out.push_back(dm.SelectDopGr3(n, dm.TransR11));
  } catch (...) {
    dm.CommitR11();
    throw;
  }
  dm.CommitR11();
  return out;
}
InitDolgSource& initDolgSource() {
  static InitDolgSource f = dataModInitDolg;
  return f;
}
DopGr3Source& dopGr3Source() {
  static DopGr3Source f = dataModDopGr3;
  return f;
}

// Every record of a store file in order, looked at where it lies (mapped
// under the store's lock, else through the file's window) without copying;
// a missing file is an empty one (in SQL mode the store's document files may
// be absent). fn(record) for each; the count first to expect(n).
template <class R, class F, class E>
void forEachRecord(const StoreFile& f, F&& fn, E&& expect) {
  if (f.path.isEmpty() || !QFileInfo::exists(f.path)) return;
  RecordSpan<R> file(f.path);
  const qint64 n = file.count();
  expect(n);
  constexpr qint64 kChunk = 512;
  for (qint64 i = 0; i < n; i += kChunk) {
    // The last chunk is shorter: 1300 records are viewed as 512, 512 and 276. The pointer is
    // fetched anew for each chunk.
    const qint64 c = std::min(kChunk, n - i);
    const auto* recs = reinterpret_cast<const R*>(file.view(i, c));
    for (qint64 k = 0; k < c; ++k) fn(recs[k]);
  }
}
template <class R, class F>
void forEachRecord(const StoreFile& f, F&& fn) {
  forEachRecord<R>(f, std::forward<F>(fn), [](qint64) {});
}

// Per line of a lines file: kol × cz and kol × czg.
struct LineSums {
  std::vector<double> cz, czg;
};
// Keeps one value for every line record, so that an index in the vectors is the line's record
// number and the bp and ep of a header can be used on them directly.
LineSums lineSums(const StoreFile& f) {
  LineSums s;
  forEachRecord<Prihod_2>(
      f,
      [&s](const Prihod_2& t) {
        const double kol = t.kol();
        s.cz.push_back(kol * t.cz());
        s.czg.push_back(kol * t.czg());
      },
      [&s](qint64 n) {
        s.cz.reserve(size_t(n));
        s.czg.reserve(size_t(n));
      });
  return s;
}

// Σ over lines bp+1 .. ep of a header.
double rangeSum(const std::vector<double>& v, int32_t bp, int32_t ep) {
  double s = 0;
  const int64_t from = std::max<int64_t>(int64_t(bp) + 1, 0), to = std::min<int64_t>(ep, int64_t(v.size()) - 1);
  for (int64_t i = from; i <= to; ++i) s += v[size_t(i)];
  return s;
}

// Builds the balance of each client code: the opening sum, less the pz_a documents, plus the nz_a
// documents, less the markup of the az_a documents, then the payments of balans. Only headers with
// a positive n and both flags set count.
std::map<int32_t, double> rebuildDolg() {
  std::map<int32_t, double> b;
  const FileTable& ft = fileTable();
  // Before the store's lock: the database's side asks the database, which
  // must not wait under the lock of the files.
  print::printStorage().addInitDolg(b);
  FlatStoreLocker lock(FlatLockRead);  // released on every way out
  {
    const LineSums l = lineSums(ft.pt_a);
    forEachRecord<Prihod_1>(ft.pz_a, [&](const Prihod_1& h) {
      if (h.n() > 0 && h.f1() && h.f2()) b[h.k_p()] -= rangeSum(l.cz, h.bp(), h.ep());
    });
  }
  {
    const LineSums l = lineSums(ft.nt_a);
    forEachRecord<Naklad_1>(ft.nz_a, [&](const Naklad_1& h) {
      if (h.n() > 0 && h.f1() && h.f2()) b[h.kod()] += rangeSum(l.czg, h.bp(), h.ep());
    });
  }
  {
    const LineSums l = lineSums(ft.at_a);
    // Only the difference between the two prices counts: line sums of 120 by czg and 100 by cz
    // lower the balance by 20.
    forEachRecord<Prihod_1>(ft.az_a, [&](const Prihod_1& h) {
      if (h.n() > 0 && h.f1() && h.f2())
        b[h.k_p()] -= rangeSum(l.czg, h.bp(), h.ep()) - rangeSum(l.cz, h.bp(), h.ep());
    });
  }
  forEachRecord<TAccountRec>(ft.balans, [&b](const TAccountRec& r) {
    // Here just a negative number excludes a record; 0 still counts, unlike in the document
    // headers.
    if (r.n() < 0) return;
    // Codes below 1001 get no balance here. A record of 200 with KodI 1005 and KodP 50 lowers 1005
    // by 200 and does nothing else; with both codes from 1001 up the sum moves from one to the
    // other.
    if (r.KodI() >= 1001) b[r.KodI()] -= r.Sum();
    if (r.KodP() >= 1001) b[r.KodP()] += r.Sum();
  });
  return b;
}

using blank::TBlankArgs;
using blank::whole;

// Gives the lines of the current document itself, not a copy, so that changes show in the printed
// form. The result is null when there are no lines or the document is of a kind not listed, and
// callers then do nothing.
std::vector<TNkElem>* docLines(std::initializer_list<int> kinds) {
  TBlankContext& c = BlankContext();
  if (!c.BlankTl) return nullptr;
  for (int k : kinds)
    if (c.BlankDocKind == k) return c.BlankTl.get();
  return nullptr;
}

// The exchange sort of the print forms: every pair (i, j > i) exchanged when
// `after` says line i belongs after line j.
template <class After>
void exchangeSort(std::vector<TNkElem>& l, After after) {
  const size_t n = l.size();
  // The bound is written i + 1 < n because n - 1 would wrap round for an empty list. The sort is
  // not stable: an exchange may carry a line past others with an equal key, so a library sort
  // could leave equal lines in another order.
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (after(l[i], l[j])) std::swap(l[i], l[j]);
}

// Sorting compares Windows-1251 bytes, not Unicode values, and the orders differ: "ё" is 0xB8 and
// comes before "А" at 0xC0, while in Unicode it follows "я".
QByteArray key1251(const QString& s) { return cp::toCp1251(s); }

void fillDopGr3(std::vector<TNkElem>& l) { print::printStorage().fillDopGr3(l); }

void fillDopGr3FromDatabase(std::vector<TNkElem>& l) {
  if (!dopGr3Source()) return;
  std::vector<int32_t> nn;
  for (const TNkElem& e : l) nn.push_back(whole(e.tl.nn()));
  try {
    // Names belong to lines by position, so the source must answer in the order asked. All are
    // fetched before the first is assigned; a failure therefore leaves every line unchanged.
    const std::vector<QString> names = dopGr3Source()(nn);
    for (size_t i = 0; i < l.size() && i < names.size(); ++i) l[i].DopSek = names[i];
  } catch (const std::exception&) {
    // a section that cannot be read keeps its text
  }
}

int64_t goodsCode(const TNkElem& e) { return static_cast<int64_t>(std::trunc(e.tl.nn())); }

// For each line of the document adds the matching line of BlankTlDop, then sorts so that the two
// stand together. With byPrim the prim text must match as well and becomes the first sort key.
void loadSource(bool byPrim) {
  std::vector<TNkElem>* l = docLines({kBlankNkl});
  TBlankContext& c = BlankContext();
  if (!l || c.BlankNkl.dop_na() <= 0) return;
  // Marks the document's own lines with 1 and the added ones with 0; the last sort uses this to
  // put the added line first.
  for (TNkElem& e : *l) e.CodeDoc = 1;
  // The count is taken before lines are appended, so the added ones are not matched in turn.
  const size_t before = l->size();
  for (size_t k = before; k-- > 0;) {
    if (!c.BlankTlDop) break;
    // A copy, because push_back may move the list's storage and leave a reference dangling.
    const TNkElem line = (*l)[k];
    for (const TNkElem& d : *c.BlankTlDop) {
      if (!SameTlGoods(d.Identity(), line.Identity())) continue;
      if (byPrim && d.tl.prim() != line.tl.prim()) continue;
      TNkElem add = TNkElem::Create02(d.tl);
      add.CodeDoc = 0;
      l->push_back(std::move(add));
      // Only the first match is taken, so each line gains one partner at most.
      break;
    }
  }
  if (!byPrim) {
    exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) { return goodsCode(a) > goodsCode(b); });
  } else {
    exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) { return key1251(a.tl.prim()) > key1251(b.tl.prim()); });
    // Exchanges only within equal prim, so the order made by the pass before is kept.
    exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) {
      return a.tl.prim() == b.tl.prim() && goodsCode(a) > goodsCode(b);
    });
  }
  // Goods 7 and 5, each with an added line, end as 5 added, 5 own, 7 added, 7 own.
  exchangeSort(*l, [byPrim](const TNkElem& a, const TNkElem& b) {
    return (!byPrim || a.tl.prim() == b.tl.prim()) && goodsCode(a) == goodsCode(b) && b.CodeDoc < a.CodeDoc;
  });
}

// A manufacturer's code names a file of the certificates folder only as a
// plain name: no separators and no way up.
bool plainFileName(const QString& s) {
  return !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char('\\')) && !s.contains(QLatin1String(".."));
}

void printQualityCertificates() {
  std::vector<TNkElem>* l = docLines({kBlankNkl});
  if (!l) return;
  QSet<QString> printed;
  for (const TNkElem& e : *l) {
    const QString code = e.tl.name5().trimmed();
    if (code.isEmpty() || !plainFileName(code)) continue;
    const QString path = fs::joinPath(fs::joinPath(globals().DirBase, QStringLiteral("QMF")), code);
    if (printed.contains(path)) continue;
    // Remembered before the file is looked for, so a manufacturer with many lines is printed once,
    // and a missing file is looked for once.
    printed.insert(path);
    if (QFileInfo(path).isFile()) print::TextPrint().PrintFile(path, true);
  }
}

QString viroText(int32_t code) {
  TBlankContext& c = BlankContext();
  if (c.BlankDocKind != kBlankPrice || !c.BlankViroIni) return QStringLiteral(";;");
  const QString v = c.BlankViroIni->readString(QStringLiteral("Viro"), QString::number(code), QString()).trimmed();
  // An entry "345" gives "Пиво {3};345;". Both outcomes hold two semicolons, so the text splits
  // into the same number of fields either way.
  return v.isEmpty() ? QStringLiteral(";;") : QStringLiteral("Пиво {3};") + v + QLatin1Char(';');
}

}  // namespace

// emplace keeps the sum already held for a code, so a repeated code counts with its first sum.
void print::SqlPrintStorage::addInitDolg(std::map<int32_t, double>& b) {
  if (initDolgSource())
    for (const auto& [code, sum] : initDolgSource()(1000)) b.emplace(code, sum);
}

void print::FilePrintStorage::addInitDolg(std::map<int32_t, double>& b) {
  FlatStoreLocker lock(FlatLockRead);  // the opening debts do not change with the documents read next
  forEachRecord<TInitOst>(fileTable().initost, [&b](const TInitOst& r) { b.emplace(r.Kod(), r.SumOstR()); });
}

void print::SqlPrintStorage::fillDopGr3(std::vector<TNkElem>& lines) { fillDopGr3FromDatabase(lines); }
// Does nothing, so with the file store sort mode 10 orders by the DopSek the lines already have.
void print::FilePrintStorage::fillDopGr3(std::vector<TNkElem>&) {}

// An empty function puts the default back, so the source can be called after this.
void setInitDolgSource(InitDolgSource f) { initDolgSource() = f ? std::move(f) : InitDolgSource(dataModInitDolg); }
void setDopGr3Source(DopGr3Source f) { dopGr3Source() = f ? std::move(f) : DopGr3Source(dataModDopGr3); }

double BufDolgKl(int32_t code, int ageMinutes) {
  DolgState& s = dolg();
  // Ages under 10 minutes are raised to 10, which keeps a form from forcing a rebuild at every
  // call.
  const int age = std::max(ageMinutes, 10);
  const QDateTime now = sys::clock().now();
  // The age is in whole minutes: with a limit of 10 the buffer still serves at 659 seconds and is
  // rebuilt at 660.
  if (!s.time.isValid() || s.time.secsTo(now) / 60 > age) {
    // Built aside and swapped in whole: a failed rebuild keeps the old buffer.
    std::map<int32_t, double> fresh = rebuildDolg();
    s.buf.swap(fresh);
    s.time = now;
  }
  // Uses find so that asking for an unknown code gives 0 without adding it to the buffer.
  const auto it = s.buf.find(code);
  return it == s.buf.end() ? 0 : blank::store48(it->second);
}

void ResetDolgBuf() {
  dolg().buf.clear();
  // The invalid time is what makes the next BufDolgKl rebuild; an empty buffer alone would answer
  // 0 for every client.
  dolg().time = QDateTime();
}

void BlankSortTl(int mode) {
  std::vector<TNkElem>* l = docLines({kBlankPrh, kBlankNkl, kBlankVnk, kBlankRePr, kBlankReserved, kBlankWork,
                                      kBlankNklFood});
  if (!l) return;
  switch (mode) {
    case 1:
      exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) { return key1251(a.tl.name()) > key1251(b.tl.name()); });
      break;
    case 2:
      exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) { return a.tl.nn() > b.tl.nn(); });
      break;
    case 8:
      exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) { return key1251(a.tl.name8()) > key1251(b.tl.name8()); });
      break;
    case 10:
    case 11:
      if (mode == 10) {
        fillDopGr3(*l);
      } else {
        for (TNkElem& e : *l) {
          // The section is the "#" and the one character after it: a group name with "#2" gives
          // "#2", one with "#12" gives "#1", and one without the sign keeps "#0".
          e.DopSek = QStringLiteral("#0");
          const QString name = GrupLongName(e.tl.s());
          const qsizetype at = name.indexOf(QLatin1Char('#'));
          if (at >= 0) e.DopSek = name.mid(at, 2);
        }
      }
      exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) { return key1251(a.DopSek) > key1251(b.DopSek); });
      break;
    default:
      break;
  }
}

QString GrupLongName(int g) {
  // Groups count from 1 while the array counts from 0; a number outside 1 to 200 gives an empty
  // name.
  if (g < 1 || g > 200) return {};
  return namedLists().GrupNamesLong[size_t(g - 1)].Name();
}

void BlankSetViroReplace() {
  TBlankContext& c = BlankContext();
  if (!c.BlankTlPrice) return;
  // The goods code and the stock of a price-list row: its first two reals
  // (the named fields of the record are those the item values read).
  const auto code = [](const TPriceElem& e) { return QString::number(static_cast<int64_t>(std::trunc(e.Rec.raw.r48(0)))); };
  const auto kol = [](const TPriceElem& e) { return e.Rec.raw.r48(6); };
  // Collected in a pass of its own, because a replacement may stand further down the list than the
  // row it replaces.
  QSet<QString> inStock;
  for (const TPriceElem& e : *c.BlankTlPrice)
    if (kol(e) > 0) inStock.insert(code(e));
  for (TPriceElem& e : *c.BlankTlPrice) {
    e.StReplaceViro = QStringLiteral(";;");
    if (!c.BlankViroIni) continue;
    const QString v = c.BlankViroIni->readString(QStringLiteral("Viro"), code(e), QString()).trimmed();
    // The set holds codes as plain digits and the entry is compared as text, so "0345" would not
    // find goods 345. A replacement not in stock leaves ";;".
    if (!v.isEmpty() && inStock.contains(v)) e.StReplaceViro = QStringLiteral("Пиво {3};") + v + QLatin1Char(';');
  }
}

namespace blank {

// The result says whether the code belongs here; for an unknown code v stays untouched.
bool BlankSharedNum(int code, const TBlankArgs& a, double& v) {
  switch (code) {
    case 221: {
      const int g = whole(a[0].num);
      v = g >= 1 && g <= 200 && namedLists().GrupNames[size_t(g - 1)].Nom() >= 1 ? 1 : 0;
      return true;
    }
    case 224: v = BufDolgKl(whole(a[0].num), whole(a[1].num)); return true;
    default: return false;
  }
}

bool BlankSharedStr(int code, const TBlankArgs& a, QString& s) {
  switch (code) {
    case 91: s = GrupLongName(whole(a[0].num)); return true;
    // Codes 162 and 232 are commands written as text functions: they do their work and put nothing
    // in the form.
    case 162: printQualityCertificates(); s.clear(); return true;
    case 232: BlankSortTl(whole(a[0].num)); s.clear(); return true;
    case 244: s = viroText(whole(a[0].num)); return true;
    case 248: {
      TBlankContext& c = BlankContext();
      const int i = whole(a[0].num);
      s = QStringLiteral(";;");
      // Rows count from 0; an index outside the list, or a document other than a price list, gives
      // ";;".
      if (c.BlankDocKind == kBlankPrice && c.BlankTlPrice && i >= 0 && i < int(c.BlankTlPrice->size()))
        s = (*c.BlankTlPrice)[size_t(i)].StReplaceViro;
      return true;
    }
    default: return false;
  }
}

void BlankDocCommand(int code) {
  switch (code) {
    case 101: {  // equal goods at an equal price become one line
      std::vector<TNkElem>* l = docLines({kBlankNkl});
      if (!l) return;
      // Goes from the last line up, so that erasing does not shift lines still to be visited.
      // Quantities 2, 3 and 5 of one goods and price become 7 and 3, then 10, in the first line's
      // place.
      for (size_t k = l->size(); k-- > 1;) {
        for (size_t e = 0; e < k; ++e) {
          if ((*l)[e].tl.nn() == (*l)[k].tl.nn() && (*l)[e].tl.czg() == (*l)[k].tl.czg()) {
            (*l)[e].tl.setKol(store48((*l)[e].tl.kol() + (*l)[k].tl.kol()));
            l->erase(l->begin() + std::ptrdiff_t(k));
            break;
          }
        }
      }
      return;
    }
    case 102: {
      std::vector<TNkElem>* l = docLines({kBlankNkl});
      if (!l) return;
      exchangeSort(*l, [](const TNkElem& a, const TNkElem& b) {
        if (b.tl.sek() < a.tl.sek()) return true;
        return a.tl.sek() == b.tl.sek() && key1251(a.tl.name()) > key1251(b.tl.name());
      });
      return;
    }
    case 103:
      if (std::vector<TNkElem>* l = docLines({kBlankPrh, kBlankNkl, kBlankVnk, kBlankRePr, kBlankReserved,
                                              kBlankWork, kBlankNklFood}))
        fillDopGr3(*l);
      return;
    case 104: loadSource(false); return;
    case 105: loadSource(true); return;
    default: return;
  }
}

}  // namespace blank

}  // namespace lmw

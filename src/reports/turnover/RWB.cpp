/*
 * Reads the sales invoices of a period, filters headers and lines, and writes the result as
 * fixed-width text to the temporary folder. TRWB02::Work drives the run: SetData fills the rows
 * under the read lock, Print writes them once the lock is gone, and clearRows empties them on
 * success and on failure. The derived classes keep that run and replace steps of it: Find decides
 * which lines share a row, Print sets the layout, and TRWB05 fills two plain lists instead of
 * StGRep. SetData has to call packPeriod before it filters, because the filters compare with the
 * values stored there.
 */
#include "reports/turnover/RWB.h"

#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepCopy.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// The width is a minimum: a number too long for it is printed whole and pushes the rest of the
// line to the right.
QString num(int w, int d, long double v) { return QString::asprintf("%*.*f", w, d, double(v)); }
QString rWBKol(int w, double v) { return num(w, KolDigits(v), v); }
// Pads on the left but does not cut, so long names are shortened with left() before they come
// here.
QString right(int w, const QString& s) { return s.rightJustified(w); }
// Filled with blanks and cut: exactly w characters.
QString fixed(int w, const QString& s) { return s.leftJustified(w, QLatin1Char(' '), true); }
// n counts both plus signs: 60 gives 58 dashes between them.
QString frame(int n) { return QLatin1Char('+') + QString(std::max(0, n - 2), QLatin1Char('-')) + QLatin1Char('+'); }

// A flag other than 0, 1 or 2 refuses everything.
bool mode(int flag, bool match) {
  switch (flag) {
    case 0: return true;
    case 1: return match;
    case 2: return !match;
    default: return false;
  }
}

// Seventeen significant digits keep two different doubles from sharing a key, and the slashes keep
// 1 and 23 apart from 12 and 3.
QString rWBKey(double nn, double zc, double rc) {
  return QString::number(nn, 'g', 17) + QLatin1Char('/') + QString::number(zc, 'g', 17) + QLatin1Char('/') +
         QString::number(rc, 'g', 17);
}

// Holds a reference, so the callback must outlive it. The last call comes from a destructor: an
// exception leaving the callback there would end the program.
struct Progress {
  const std::function<void(int, int)>& f;
  ~Progress() {
    if (f) f(-1, 0);  // hidden on every way out
  }
};

}  // namespace

// The parts are joined as they stand: "5D", 12, 5 and 3 give 5D12_0503.txt. The year is not part
// of the name.
QString DisposalFileName(const char* prefix, int db, int day, int month) {
  return QString::asprintf("%s%d_%02d%02d.txt", prefix, db, day, month);
}

TRWB02::TRWB02() = default;
TRWB02::~TRWB02() = default;

// Names are compared as CP1251 bytes, not as Unicode: a small "ё" (B8) sorts before a capital "А"
// (C0). The prices only decide between equal names.
bool TRWB02::Less(const TRepMTSale& a, const TRepMTSale& b) {
  const QByteArray x = cp::toCp1251(a.Name), y = cp::toCp1251(b.Name);
  if (x != y) return x < y;
  if (a.ZCen != b.ZCen) return a.ZCen < b.ZCen;
  return a.RCen < b.RCen;
}

// StGRep must already be sorted by Less, so name and prices of a stored row may not change
// afterwards; SetData alters only Kol and Proc3. Shifting the vector moves the owning pointers,
// not the rows, so the addresses in index_ stay good.
void TRWB02::insert(std::unique_ptr<TRepMTSale> r) {
  // Equal rows go after the ones present.
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), r, [](const auto& a, const auto& b) { return Less(*a, *b); });
  StGRep.insert(at, std::move(r));
}

// index_ holds bare pointers into the rows of StGRep, so the two must be emptied together.
void TRWB02::clearRows() {
  StGRep.clear();
  index_.clear();
}

// Reached through the virtual call in TRWB02::Work, so the lists are empty again when Work
// returns; what remains of a run is its two files.
void TRWB05::clearRows() {
  TRWB02::clearRows();
  List01.clear();
  List02.clear();
}

// kl_ and sh_ are set by packPeriod, not by the caller. The last two filters test a mark of the
// header and have no code to compare with.
bool TRWB02::IsWork(const Naklad_1& h) const {
  return mode(FlagType, h.prov() == CodeType) && mode(FlagKl, h.kod() == kl_) && mode(FlagSh, h.h() == sh_) &&
         mode(FlagNal, h.fnal()) && mode(FlagWb, h.fw());
}

bool TRWB02::IsWorkTl(const Prihod_2& t) const {
  return mode(FlagSek, t.sek() == Sek) && mode(FlagPst, t.pst() == CodePst) && mode(FlagGr, t.s() == Grup);
}

// One row per goods code, purchase price and sale price: a code bought at 10 and sold at 12 and at
// 15 gets two rows. The first line met creates the row; SetData adds the quantities of the later
// ones to it.
TRepMTSale* TRWB02::Find(const Prihod_2& t) {
  auto it = index_.find(rWBKey(t.nn(), t.cz(), t.czg()));
  if (it != index_.end()) return it->second;
  auto r = std::make_unique<TRepMTSale>(TRepMTSale::CreateNul(t));
  TRepMTSale* p = r.get();
  // p is taken before the row changes owner; handing over the unique_ptr leaves the object at its
  // address.
  index_.emplace(rWBKey(t.nn(), t.cz(), t.czg()), p);
  insert(std::move(r));
  return p;
}

void TRWB02::packPeriod() {
  const TParamRec& p = ParamRec();
  datb_ = DMYToPackDate(p.db, p.mb, p.gb);
  date_ = DMYToPackDate(p.de, p.me, p.ge);
  kl_ = p.k;
  sh_ = p.h;
}

// The end date is excluded: a period from 1 March to 1 April takes 31 March but not 1 April.
bool TRWB02::inPeriod(const Naklad_1& h) const {
  if (h.n() < 1 || !h.f2() || !h.f1()) return false;
  const int32_t d = DMYToPackDate(h.d(), h.m(), h.g());
  return datb_ <= d && d < date_;
}

void TRWB02::Work() {
  clearRows();
  try {
    {
      // Destroyed in reverse order: the lock is released first, then the copy switch ends, both
      // before Print.
      RepCopySwitch copy;
      copy.UseCopy();
      FlatStoreLocker lock(FlatLockRead);
      SetData();
    }
    Print();
  } catch (...) {
    // The caller still gets the exception, but no half-filled rows stay behind.
    clearRows();
    throw;
  }
  clearRows();
}


// Two passes: the invoices build the rows and sum quantities (stage 1), then the goods cards
// supply the tax rate of each row (stage 2).
void TRWB02::SetData() {
  packPeriod();
  Progress hide{progress};
  {
    // Opened only to learn the number of headers for the percentage, and closed before the walk
    // begins.
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    z.open();
    const qint64 n = z.count();
    z.close();
    qint64 i = 0;
    forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
      // i counts refused headers too, so the percentage follows the file: header 512 of 1000
      // reports 51. The lower bound of 1 avoids dividing by zero.
      if (progress && i % 256 == 0) progress(1, int(i * 100 / std::max<qint64>(n, 1)));
      ++i;
      if (!inPeriod(h) || !IsWork(h)) return;
      for (const Prihod_2& t : lines()) {
        if (!IsWorkTl(t)) continue;
        TRepMTSale* r = Find(t);
        // Rounded by R48 after each addition, not once at the end.
        r->Kol = R48(static_cast<long double>(r->Kol) + t.kol());
      }
    });
  }
  // One code can have several rows with different prices, and its card must reach all of them.
  std::unordered_multimap<double, TRepMTSale*> byCode;
  for (auto& r : StGRep) {
    // -1 marks a row whose goods card was not found; Print shows dashes for it and adds no tax.
    r->Proc3 = -1;
    byCode.emplace(r->NN, r.get());
  }
  TypedFile<Baz> baza(fileTable().baza.path);
  baza.open();
  const qint64 n = baza.count();
  for (qint64 from = 0; from < n; from += kWalkChunk) {
    if (progress) progress(2, int(from * 100 / std::max<qint64>(n, 1)));
    for (const Baz& b : baza.readMany(from, std::min<qint64>(kWalkChunk, n - from))) {
      auto [a, e] = byCode.equal_range(b.model());
      // If two cards carry the same code, the one read later sets the rate.
      for (; a != e; ++a) a->second->Proc3 = b.pnsp();
    }
  }
  baza.close();
}

QString TRWB02::periodText() const {
  const TParamRec& p = ParamRec();
  return QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
         DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

QStringList TRWB02::filterLines() const {
  QStringList out;
  const KlientSource* ks = klientSource();
  // Without a client source the name is empty and the code alone remains, as in "/15/".
  auto name = [&](int32_t c) { return (ks ? ks->NameKS(c) : QString()) + QLatin1Char('/') + QString::number(c) + QLatin1Char('/'); };
  // Type codes count from 1 and the name list from 0: code 3 reads entry 2. Outside 1 to 200 no
  // name is looked up, so 201 prints as "/201/".
  const QString type = (CodeType >= 1 && CodeType <= 200 ? namedLists().ProvNames[size_t(CodeType - 1)].Name() : QString()) +
                       QLatin1Char('/') + QString::number(CodeType) + QLatin1Char('/');
  if (FlagType == 1) out << QStringLiteral(" только документы типа ") + type;
  if (FlagKl == 1) out << QStringLiteral(" только покупатель ") + name(kl_);
  if (FlagSh == 1) out << QStringLiteral(" только уч.счет ") + name(sh_);
  if (FlagNal == 1) out << QStringLiteral(" только с отметкой \"Нал.расчет\"");
  if (FlagWb == 1) out << QStringLiteral(" только с отметкой \"Учет\"");
  if (FlagSek == 1) out << QStringLiteral(" только секция номер ") + QString::number(Sek);
  if (FlagType == 2) out << QStringLiteral(" кроме документов типа ") + type;
  if (FlagKl == 2) out << QStringLiteral(" кроме покупателя ") + name(kl_);
  if (FlagSh == 2) out << QStringLiteral(" кроме уч.счета ") + name(sh_);
  if (FlagNal == 2) out << QStringLiteral(" только без отметки \"Нал.расчет\"");
  if (FlagWb == 2) out << QStringLiteral(" только без отметки \"Учет\"");
  if (FlagSek == 2) out << QStringLiteral(" кроме секции номер ") + QString::number(Sek);
  return out;
}

void TRWB02::writeFile(const QString& name, const QStringList& lines) {
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + name, lines);
}

// ComponentName keeps the files of different windows apart: "rwb02-" gives rwb02-FormRWB02.txt by
// default.
QString TRWB02::fileStem(const char* prefix) const {
  return QString::fromLatin1(prefix) + ComponentName + QStringLiteral(".txt");
}

void TRWB02::Print() {
  PrintFN = fileStem("rwb02-");
  const bool pst = globals().DivPost;
  // The supplier column adds 20 characters: two blanks and up to 18 of the name.
  const int w = pst ? 143 : 123;
  const KlientSource* ks = klientSource();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Ведомость выбытия товаров с налогами") + periodText();
  out << filterLines();
  out << QString() << frame(w);
  QString head = right(50, QStringLiteral("Наименование товара   ")) + right(10, QStringLiteral("Прод.кол.")) +
                 right(11, QStringLiteral("Зак.цена")) + right(11, QStringLiteral("Прод.цена")) +
                 right(11, QStringLiteral("Прод.сумма")) + right(11, QStringLiteral("Вал.приб.")) +
                 right(7, QStringLiteral("Пр.НСП")) + right(11, QStringLiteral("Сумма НСП"));
  if (pst) head += right(20, QStringLiteral("Поставщик"));
  out << head << frame(w);
  // Stands in for the name when the row above has the same goods code. It is 40 characters long,
  // so right() puts 10 blanks before it.
  const QString ditto = QStringLiteral("----- \"\" -----") + QString(26, QLatin1Char(' '));
  double tSum = 0, tProfit = 0, tTax = 0;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepMTSale& r = *StGRep[i];
    // Four pieces bought at 10 and sold at 12.50 give a sum of 50 and a profit of 10; a rate of 5
    // then gives a tax of 2.50.
    const long double sum = static_cast<long double>(r.Kol) * r.RCen;
    const long double profit = (static_cast<long double>(r.RCen) - r.ZCen) * r.Kol;
    QString l = right(50, i > 0 && StGRep[i - 1]->NN == r.NN ? ditto : r.Name.left(50));
    l += rWBKol(10, r.Kol) + num(11, 2, r.ZCen) + num(11, 2, r.RCen) + num(11, 2, sum) + num(11, 2, profit);
    if (r.Proc3 == -1) {
      l += right(7, QStringLiteral("- ")) + right(11, QStringLiteral("- "));
    } else {
      const long double tax = sum * r.Proc3 / 100;
      l += num(7, 2, r.Proc3) + num(11, 2, tax);
      tTax = R48(tTax + tax);
    }
    if (pst) l += QStringLiteral("  ") + (ks ? ks->NameKS(r.KPst) : QString()).left(18);
    // The totals add the line values before they are cut to two decimals for printing, so they can
    // differ slightly from the sum of the printed figures.
    tSum = R48(tSum + sum);
    tProfit = R48(tProfit + profit);
    out << l;
  }
  out << frame(w);
  // The 32 blanks span the quantity and both price columns (10 + 11 + 11), the 7 blanks the rate
  // column.
  out << right(50, QStringLiteral("Итого ")) + QString(32, QLatin1Char(' ')) + num(11, 2, tSum) + num(11, 2, tProfit) +
             QString(7, QLatin1Char(' ')) + num(11, 2, tTax);
  out << frame(w) << QString() << QString();
  writeFile(PrintFN, out);
}

// Keyed by goods code alone: 2 pieces at 12 and 3 at 15 become one row of 5. The row keeps the
// prices of the first line met, which still take part in the sort order.
TRepMTSale* TRWB03::Find(const Prihod_2& t) {
  const QString k = QString::number(t.nn(), 'g', 17);
  auto it = index_.find(k);
  if (it != index_.end()) return it->second;
  auto r = std::make_unique<TRepMTSale>(TRepMTSale::CreateNul(t));
  TRepMTSale* p = r.get();
  index_.emplace(k, p);
  insert(std::move(r));
  return p;
}

void TRWB03::Print() {
  PrintFN = fileStem("rwb03-");
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Ведомость выбытия товаров") + periodText();
  out << filterLines();
  out << QString() << frame(60);
  out << right(50, QStringLiteral("Наименование товара   ")) + right(10, QStringLiteral("Прод.кол."));
  out << frame(60);
  for (const auto& r : StGRep) out << right(50, r->Name.left(50)) + rWBKol(10, r->Kol);
  out << frame(60) << QString() << QString();
  writeFile(PrintFN, out);
}

// A data file without heading, filter lines or totals. The filters still apply to its rows, and
// the name is cut to 50 characters so that the columns after it keep their places.
void TRWB04::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = DisposalFileName("4_", globals().DBNumber, p.db, p.mb);
  QStringList out;
  for (const auto& r : StGRep)
    out << fixed(50, r->Name) + num(10, 3, r->Kol) + num(11, 2, r->RCen) +
               num(11, 2, static_cast<long double>(r->Kol) * r->RCen) + num(11, 2, r->Mip);
  writeFile(PrintFN, out);
}

void TRWB05::Work() {
  // The same run; its rows are the two lists, which clearRows frees.
  TRWB02::Work();
}

// Replaces the base pass: lines are kept one by one in file order, not merged or sorted, and the
// goods cards are not read. DNom links a line to its document.
void TRWB05::SetData() {
  KlientCardsKept cards;  // each client's card read once for the run
  packPeriod();
  Progress hide{progress};
  qint64 i = 0;
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    // No header count is taken here, so the percentage stays 0.
    if (progress && i % 256 == 0) progress(1, 0);
    ++i;
    if (!inPeriod(h) || !IsWork(h)) return;
    // The card is read under the lock of the pass: letting it go here would
    // let a writer change the files while they are open for reading.
    Pk card;
    {
      FlatStoreLockerIfFree nested(FlatLockRead);
      AttrKS(h.kod(), card);
    }
    const QString inn = fixed(15, card.inn());
    // The document is recorded before its lines are tested, so it is listed even when no line
    // passes IsWorkTl.
    TRepDoc05 d = TRepDoc05::CreateNul(card);
    d.DNom = h.n();
    List02.push_back(d);
    for (const Prihod_2& t : lines()) {
      if (!IsWorkTl(t)) continue;
      TRepSale05 r = TRepSale05::CreateNul(t);
      r.DNom = h.n();
      r.Inn = inn;
      List01.push_back(r);
    }
    if (afterHeader) afterHeader();
  });
}

// Lines of both files start with the same 15 characters, database number and document number, by
// which they can be matched.
void TRWB05::Print() {
  const TParamRec& p = ParamRec();
  const int db = globals().DBNumber;
  PrintFN = DisposalFileName("5_", db, p.db, p.mb);
  PrintFN2 = DisposalFileName("5D", db, p.db, p.mb);
  QStringList lines, docs;
  for (const TRepSale05& r : List01)
    lines << QString::asprintf("%5d%10d", db, r.DNom) + right(16, r.Inn) + fixed(50, r.Name) +
                 QString::asprintf("%12d", TruncInt32(r.NN)) + num(12, 3, r.Kol) + num(12, 2, r.RCen) +
                 num(12, 3, static_cast<long double>(r.Kol) * r.RCen) + num(12, 2, r.Mip);
  for (const TRepDoc05& d : List02) {
    const Pk& k = d.RecK;
    // The bank and its two account fields share one field of 80 characters and are cut together.
    docs << QString::asprintf("%5d%10d", db, d.DNom) + fixed(40, k.name()) + fixed(16, k.inn()) +
                fixed(50, k.adress()) + fixed(15, k.telefon()) +
                fixed(80, k.bank() + QLatin1Char(' ') + k.rs() + QLatin1Char(' ') + k.krs());
  }
  writeFile(PrintFN2, docs);
  writeFile(PrintFN, lines);
}

}  // namespace lmw::reports

/*
 * Builds the order list for one supplier and prints it. Work makes the rows of StGRep from stock
 * cards, the supplier's receipts and the sales invoices, adds the sales of the analysis period,
 * turns them into quantities with OrderKol, then sorts and prints. Print2, Print3, OrderFileBytes
 * and the editor's InGrid use the same StGRep, so Work has to run first, and a typed quantity
 * shows in whatever is printed or saved after it.
 */
#include "reports/stock/orders/EasyZ.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/records/Real48.h"
#include "base/dates/FormatSettings.h"
#include "base/text/StrUtils.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// Sums are kept in the store's 6-byte real, as the printed totals were.
double RoundReal48(double v) {
  unsigned char b[6];
  doubleToReal48(v, b);
  return real48ToDouble(b);
}

QString real2(int w, double x) { return QString::number(x, 'f', 2).rightJustified(w); }

// Stands over the first 52 columns of a row: code 6, a space, name 40, pack 5. The figures follow
// in steps of 12, so a change of these widths also touches the rows and the 52 of the total line.
const QString kNameHead = QStringLiteral("               Наименование                       МП");

// Group numbers count from 1, the list from 0; a number outside 1..200 gives an empty name instead
// of reaching into the list.
QString easyZGroupName(int gr) {
  if (gr < 1 || gr > 200) return QString();
  return namedLists().GrupNames[size_t(gr - 1)].Name();
}

// A name filled to its column, so the figures after it stand under their
// headings.
QString nameCell(const QString& name, int width) { return name.leftJustified(width, QLatin1Char(' '), true); }

// Headers of a document file from the last to the first, with their lines.
template <class Head, class Fn>
void forEachDocumentBack(const QString& zPath, const QString& tPath, Fn fn) {
  TypedFile<Head> z(zPath);
  TypedFile<Prihod_2> t(tPath);
  z.open();
  t.open();
  struct Close {
    TypedFile<Head>& z;
    TypedFile<Prihod_2>& t;
    ~Close() { z.close(), t.close(); }
  } close{z, t};
  const qint64 n = z.count();
  // Blocks are cut from the end, read in file order and walked backwards: 10 headers in blocks of
  // 4 would be read as 6..9, 2..5 and 0..1.
  for (qint64 end = n; end > 0; end -= kWalkChunk) {
    const qint64 from = std::max<qint64>(0, end - kWalkChunk);
    const std::vector<Head> heads = z.readMany(from, end - from);
    for (qint64 i = qint64(heads.size()) - 1; i >= 0; --i) {
      const Head& h = heads[size_t(i)];
      // Read when fn asks for them, so a header it rejects costs no read of the second file. The
      // lines are the records bp + 1 to ep: bp 10 and ep 13 give 11, 12 and 13.
      auto lines = [&]() {
        return h.ep() > h.bp() ? t.readMany(h.bp() + 1, h.ep() - h.bp()) : std::vector<Prihod_2>{};
      };
      fn(h, lines);
    }
  }
}

template <class Head>
bool counted(const Head& h) {
  return h.n() >= 1 && h.f1() && h.f2();
}

}  // namespace

int32_t TRepEasyZ::ReadDays(const QString& text, int32_t def) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // A period below one day would divide by zero or count backwards.
  return ok && v >= 1 ? v : def;
}

double TRepEasyZ::ReadProc(const QString& text) {
  double x = 0;
  const QString t = text.trimmed();
  if (TryStrToFloat(t, DefaultFormatSettings(), x)) return x;
  if (TryStrToFloat(t, FmtSetPoint(), x)) return x;
  return 0;
}

// Sales of 100 in 30 days, ordered for 15, give a need of 50. With a stock of 20, a boundary of 20
// % and packs of 12, the stock counts as 24, short of 50, so 50 - 20 = 30 are missing, which
// rounding lifts to 36.
double TRepEasyZ::OrderKol(double saleKol, double ostKol, int32_t dayInt, int32_t dayIntZ, double proc, bool roundMip,
                           int32_t mip) {
  if (mip == 0) mip = 1;
  if (dayInt < 1) return 0;
  double kolZ = std::trunc(double(dayIntZ) / double(dayInt) * saleKol);
  // The boundary raises the stock for the comparison alone: 45 counts as 54 and covers a need of
  // 50, so nothing is ordered. With a boundary of 0 or less the stock is left out and the whole
  // need is ordered.
  if (proc > 0) kolZ = (proc + 100) * ostKol / 100 >= kolZ ? 0 : kolZ - ostKol;
  if (roundMip) {
    // The fraction goes before the packs are counted: with packs of 12, 24.5 becomes 24 and stays
    // two packs, while 25 becomes 36.
    const int64_t r = int64_t(std::trunc(kolZ));
    kolZ = double((r / mip) * mip + (r % mip > 0 ? mip : 0));
  }
  return kolZ;
}

void TRepEasyZ::Work() {
  StGRep.clear();
  SortCode = std::clamp(SortCode, 0, 1);
  // Half-open period: start is in it, end is not. DayInt = 30 covers DatToday and the 29 days
  // before it.
  const TDateTime end = DatToday + 1;
  const TDateTime start = end - DayInt;
  // Rows by code with the fraction cut off. The pointers are borrowed from StGRep, whose
  // unique_ptrs keep the rows in place while the vector grows; removing a row during the run would
  // leave one dangling.
  std::unordered_map<int32_t, TRecSimpZ*> byCode;
  auto row = [&](double nn) -> TRecSimpZ* {
    auto it = byCode.find(int32_t(std::trunc(nn)));
    return it == byCode.end() ? nullptr : it->second;
  };
  auto add = [&](double nn, const QString& name) -> TRecSimpZ* {
    auto r = std::make_unique<TRecSimpZ>(TRecSimpZ::CreateNul(nn, name, 0));
    TRecSimpZ* p = r.get();
    StGRep.push_back(std::move(r));
    byCode.emplace(p->NN, p);
    return p;
  };
  // Makes a row for a code that has none and leaves a known one alone, so the first source to
  // mention a code sets its starting values. That is why receipts are walked from the last to the
  // first: the latest one wins.
  auto fromLine = [&](const Prihod_2& t) {
    if (!groupPasses(t.s()) || row(t.nn())) return;
    TRecSimpZ* r = add(t.nn(), t.name());
    r->Mip = int32_t(std::trunc(t.kmp()));
    r->Gr = t.s();
    r->ZCen = t.cz();
    r->UCen = t.cen();
    if (!t.name51().trimmed().isEmpty()) r->Name51 = t.name51();
  };
  {
    // The block bounds the lock: it spans the reading of the files and is released before the rows
    // are computed, sorted and printed.
    ScopedVideo shown(video);
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    // Stage 1 and the stock of the other suppliers' cards for stage 5.
    std::unordered_map<int32_t, double> otherStock;
    forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
      if (j < Sh) return true;
      const double q = k.kol();
      if (q > 0 && groupPasses(b.s())) {
        // A card of this supplier makes or extends its row at once. Stock on another supplier's
        // card is set aside, since the row of its code may first be made by a receipt or an
        // invoice further down.
        if (b.ps() == Kl) {
          TRecSimpZ* r = row(b.model());
          if (!r) {
            r = add(b.model(), b.name());
            r->ZCen = b.z_c();
            r->UCen = b.p_c();
            if (!b.name51().trimmed().isEmpty()) r->Name51 = b.name51();
          }
          r->OstKol += q;
          r->Mip = int32_t(std::trunc(b.mip()));
          r->Gr = b.s();
          // Several cards can share a code: quantities add up and the highest of each price is
          // kept, while pack and group come from the card read last.
          if (b.z_c() > r->ZCen) r->ZCen = b.z_c();
          if (b.p_c() > r->UCen) r->UCen = b.p_c();
          if (!b.name51().trimmed().isEmpty()) r->Name51 = b.name51();
        } else {
          otherStock[int32_t(std::trunc(b.model()))] += q;
        }
      }
      return false;
    });
    if (progress) progress(1, 100);
    auto receipts = [&](const QString& z, const QString& t) {
      forEachDocumentBack<Prihod_1>(z, t, [&](const Prihod_1& h, auto lines) {
        if (!counted(h) || h.k_p() != Kl) return;
        for (const Prihod_2& l : lines()) fromLine(l);
      });
    };
    receipts(ft.pz_a.path, ft.pt_a.path);
    if (progress) progress(2, 100);
    // The archive is absent in a data folder that was never archived.
    if (QFile::exists(ft.pz_arh.path) && QFile::exists(ft.pt_arh.path)) receipts(ft.pz_arh.path, ft.pt_arh.path);
    if (progress) progress(3, 100);
    // Gives a row to goods known only from invoice lines that name the supplier. No date is
    // tested, so goods sold only before the period are listed too, with sales of 0.
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      if (!counted(h)) return;
      for (const Prihod_2& l : lines())
        if (l.pst() == Kl) fromLine(l);
    });
    if (progress) progress(4, 100);
    // No rows are made after this point; stock of a code without a row is dropped.
    for (auto& [code, q] : otherStock)
      if (TRecSimpZ* r = row(code)) r->OstKol += q;
    if (progress) progress(5, 100);
    // The invoices are walked again because in the first walk a row could still be made by a later
    // line, and the sales before it would be lost. A line counts here by its code, whichever
    // supplier it names.
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      if (!counted(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (d < start || d >= end) return;
      for (const Prihod_2& l : lines()) {
        if (!groupPasses(l.s())) continue;
        TRecSimpZ* r = row(l.nn());
        if (!r) continue;
        r->SaleKol += l.kol();
        r->SaleNac += l.kol() * (l.czg() - l.cz());
        r->Mip = int32_t(std::trunc(l.kmp()));
        r->Gr = l.s();
        if (!l.name51().trimmed().isEmpty()) r->Name51 = l.name51();
      }
    });
    if (progress) progress(6, 100);
  }
  for (auto& r : StGRep) {
    // Put right before the quantities are computed, as the prints and the table use both values
    // too.
    if (r->Mip == 0) r->Mip = 1;
    if (r->Gr < 1 || r->Gr > 200) r->Gr = 1;
    r->KolZ = OrderKol(r->SaleKol, r->OstKol, DayInt, DayIntZ, Proc, RoundMip, r->Mip);
  }
  SortRows();
  Print();
}

bool TRepEasyZ::StGRepCompXE(const TRecSimpZ& a, const TRecSimpZ& b) const {
  if (SortGr) {
    auto key = [](int gr) {
      const int nom = gr >= 1 && gr <= 200 ? namedLists().GrupNames[size_t(gr - 1)].Nom() : 0;
      // Padding to three digits makes text order number order: 7 and 12 give 007 and 012, where a
      // plain 7 would come after 12. Groups with the same Nom tie here and mix by the next key.
      return QStringLiteral("%1 ").arg(nom, 3, 10, QLatin1Char('0'));
    };
    const QString ka = key(a.Gr), kb = key(b.Gr);
    if (ka != kb) return ka > kb;
  }
  // The smaller profit sorts after, so the largest comes first; equal profits fall through to the
  // name.
  if (SortCode == 1 && a.SaleNac != b.SaleNac) return a.SaleNac < b.SaleNac;
  return cp::toCp1251(a.Name) > cp::toCp1251(b.Name);
}

void TRepEasyZ::SortRows() {
  // The arguments are swapped because StGRepCompXE tells whether its first row sorts after its
  // second. Equal rows keep their present order.
  std::stable_sort(StGRep.begin(), StGRep.end(), [this](const auto& x, const auto& y) { return StGRepCompXE(*y, *x); });
}

QStringList TRepEasyZ::Headers() {
  return {QStringLiteral("Номер"),    QStringLiteral("Наименование"), QStringLiteral("МП"),
          QStringLiteral("Зак.цена"), QStringLiteral("Учет.цена"),    QStringLiteral("Заказ МП"),
          QStringLiteral("Заказ"),    QStringLiteral("Остаток")};
}

// index counts the data rows from 0, without the header row; column 0 shows it from 1.
QString TRepEasyZ::Cell(int acol, int index) const {
  if (index < 0 || index >= int(StGRep.size())) return QString();
  const TRecSimpZ& r = *StGRep[size_t(index)];
  const QString dash = QStringLiteral("- ");
  switch (acol) {
    case 0: return QString::number(index + 1);
    case 1: return QString::number(r.NN) + QLatin1Char(' ') + r.Name;
    case 2: return FmtKolZero(5, 0, dash, r.Mip);
    case 3: return FmtNumDash(10, 2, r.ZCen);
    case 4: return FmtNumDash(10, 2, r.UCen);
    case 5: return FmtKolZero(10, 2, dash, r.KolZ / (r.Mip == 0 ? 1 : r.Mip));
    case 6: return FmtKolZero(10, 2, dash, r.KolZ);
    case 7: return FmtKolZero(10, 2, dash, r.OstKol);
  }
  return QString();
}

void TRepEasyZ::InGrid(int acol, int index, const QString& st) {
  if (index < 0 || index >= int(StGRep.size())) return;
  double x = 0;
  // Text that is no number leaves the old quantity in place.
  if (!TryStrToFloat(st.trimmed(), DefaultFormatSettings(), x)) return;
  TRecSimpZ& r = *StGRep[size_t(index)];
  // Packs are stored as pieces, 2.5 packs of 12 as 30, and a typed quantity is not rounded to
  // whole packs.
  if (acol == 5) r.KolZ = r.Mip * x;
  else if (acol == 6) r.KolZ = x;
}

QStringList TRepEasyZ::heading() const {
  const KlientSource* ks = klientSource();
  return {LogStampOperator(0), QString(),
          QStringLiteral(" Заказ товаров для поставщика ") + (ks ? ks->NameKS(Kl) : QString()) + QLatin1Char('/') +
              QString::number(Kl) + QLatin1Char('/'),
          QStringLiteral(" период заказа ") + QString::number(DayIntZ) + QStringLiteral(" дней / период анализа ") +
              QString::number(DayInt) + QStringLiteral(" дней")};
}

void TRepEasyZ::Print() {
  PrintFN = QStringLiteral("zak_e-") + ComponentName + QStringLiteral(".txt");
  QStringList out = heading();
  if (GrSet.any()) {
    out << QStringLiteral(" только товары из групп ");
    // Groups whose Nom is not positive are missing from this list, though the filter in Work still
    // lets their goods through.
    for (int i = 1; i <= 200; ++i)
      if (GrSet.test(size_t(i)) && namedLists().GrupNames[size_t(i - 1)].Nom() > 0)
        out << QLatin1Char(' ') + easyZGroupName(i) + QLatin1Char('/') + QString::number(i) + QLatin1Char('/');
  }
  out << QString();
  out << kNameHead + QStringLiteral("Зак.цена").rightJustified(12) + QStringLiteral("Учет.цена").rightJustified(12) +
             QStringLiteral("Заказ МП").rightJustified(12) + QStringLiteral("Заказ шт.").rightJustified(12) +
             QStringLiteral("Остаток шт.").rightJustified(12);
  out << QString();
  double sum = 0;
  for (const auto& rp : StGRep) {
    const TRecSimpZ& r = *rp;
    out << QString::number(r.NN).rightJustified(6) + QLatin1Char(' ') + nameCell(r.Name, 40) +
               QString::number(r.Mip).rightJustified(5) + real2(12, r.ZCen) + real2(12, r.UCen) +
               KolToStrBox(r.KolZ, r.Mip).rightJustified(12) + FmtKolZero(12, 2, QStringLiteral("- "), r.KolZ) +
               FmtKolZero(12, 2, QStringLiteral("- "), r.OstKol);
    // Rounded after each addition, not once at the end, so the total can differ slightly from a
    // plain double sum.
    sum = RoundReal48(sum + r.KolZ * r.ZCen);
  }
  out << QString() << QStringLiteral("Итого : ").rightJustified(52) + real2(12, sum) << QStringLiteral(" ");
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

void TRepEasyZ::Print2(bool cen, bool form3) {
  PrintFN2 = QStringLiteral("zak_e_d.txt");
  // The request form has a layout of its own and ignores cen.
  if (form3) return Print3();
  QStringList out = heading();
  out << QString();
  QString head = kNameHead;
  if (cen) head += QStringLiteral("Зак.цена").rightJustified(12) + QStringLiteral("Учет.цена").rightJustified(12);
  head += QStringLiteral("Заказ МП").rightJustified(12) + QStringLiteral("Заказ шт.").rightJustified(12);
  if (cen) head += QStringLiteral("Остаток шт.").rightJustified(12);
  out << head << QString();
  double sum = 0;
  for (const auto& rp : StGRep) {
    const TRecSimpZ& r = *rp;
    // Rows without an order are left out here, unlike in Print.
    if (r.KolZ <= 0) continue;
    QString l = QString::number(r.NN).rightJustified(6) + QLatin1Char(' ') + nameCell(r.Name, 40) +
                QString::number(r.Mip).rightJustified(5);
    if (cen) l += real2(12, r.ZCen) + real2(12, r.UCen);
    l += KolToStrBox(r.KolZ, r.Mip).rightJustified(12) + FmtKolZero(12, 2, QStringLiteral("- "), r.KolZ);
    if (cen) l += FmtKolZero(12, 2, QStringLiteral("- "), r.OstKol);
    out << l;
    sum = RoundReal48(sum + r.KolZ * r.ZCen);
  }
  out << QString();
  if (cen) out << QStringLiteral("Итого : ").rightJustified(52) + real2(12, sum);
  out << QStringLiteral(" ");
  WriteStockText(PrintFN2, out);
  MemoPrint2 = out;
}

void TRepEasyZ::Print3() {
  PrintFN2 = QStringLiteral("zak_e_d.txt");
  // 75 columns: cells of 47, 12 and 12 with two inner bars make the 73 dashes. The group line
  // fills the first cell as 7 + 30 + 10.
  const QString frame = QLatin1Char('+') + QString(73, QLatin1Char('-')) + QLatin1Char('+');
  const QString bar = QStringLiteral("|");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Заявка от ") + globals().FirmName
      << QStringLiteral(" Дата погрузки _____________") << QString() << frame
      << bar + QStringLiteral("               Наименование                    ") + bar +
             QStringLiteral("Количество").rightJustified(12) + bar + QStringLiteral("Примечание").rightJustified(12) +
             bar
      << frame;
  bool first = true;
  int gr = 0;
  for (const auto& rp : StGRep) {
    const TRecSimpZ& r = *rp;
    if (r.KolZ <= 0) continue;
    // Compared with the last printed row, so a group without orders gets no heading. Unless SortGr
    // is set, the rows are not grouped and a heading can come up again.
    if (first || r.Gr != gr) {
      out << bar + QStringLiteral(" ***** ") + (easyZGroupName(r.Gr) + QString(30, QLatin1Char(' '))).left(30) +
                 QString(10, QLatin1Char(' ')) + bar + QString(12, QLatin1Char(' ')) + bar +
                 QString(12, QLatin1Char(' ')) + bar;
      gr = r.Gr;
      first = false;
    }
    out << bar + nameCell(r.Name, 47) + bar + FmtKolZero(11, 2, QStringLiteral("- "), r.KolZ) + QLatin1Char(' ') + bar +
               QString(12, QLatin1Char('_')) + bar;
  }
  out << QString() << frame << QString();
  WriteStockText(PrintFN2, out);
  MemoPrint2 = out;
}

QByteArray TRepEasyZ::OrderFileBytes() const {
  QByteArray out;
  for (const auto& rp : StGRep) {
    const TRecSimpZ& r = *rp;
    // An ordered row without a maker code does not reach the file, although Print2 shows it.
    if (r.KolZ <= 0 || r.Name51.trimmed().isEmpty()) continue;
    // Fields: name, a blank, price, pieces, maker code, 0. With one price digit and no quantity
    // digits a line reads Tea; ;12.5;36;A1;0;
    const QString l = SeparatedFileText(TrimStrMode(r.Name, 5), QLatin1Char(';')) + QStringLiteral("; ;") +
                      FmtNumPoint(0, globals().DigCen, r.ZCen).trimmed() + QLatin1Char(';') +
                      FmtNumPoint(0, globals().DigitsKol, r.KolZ).trimmed() + QLatin1Char(';') +
                      SeparatedFileText(r.Name51.trimmed(), QLatin1Char(';')) +
                      QStringLiteral(";0;");
    out += cp::toCp1251(l) + "\r\n";
  }
  return out;
}

void TRepEasyZ::SaveOrderFile(const QString& path) const {
  QFile f(path);
  // An existing file is emptied here, before the new bytes are built. f closes itself on leaving,
  // also after a throw.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("Не удалось создать файл: " + path.toStdString());
  const QByteArray b = OrderFileBytes();
  if (f.write(b) != b.size()) throw std::runtime_error("Ошибка записи файла: " + path.toStdString());
}

}  // namespace lmw::reports

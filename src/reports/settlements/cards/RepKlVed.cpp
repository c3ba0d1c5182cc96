/*
 * Builds a table of buyers with opening balance, shipments, payments, returns and closing balance,
 * as a text report and as a grid. Work empties the rows and hands over to the storage side; only
 * the file side computes, while the database side shows a message and returns false. There the
 * order is fixed: WorkFile accumulates one row per client code, Clear filters and sorts them, and
 * Print writes the text and then fills the grid. Both outputs go through walkGroups, which relies
 * on the order Clear leaves.
 */
#include "reports/settlements/cards/RepKlVed.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/InitOst.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/cards/ClientMoves.h"
#include "reports/settlements/SettlementStorage.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// One bar, the 40-character name, one bar, then five amounts of 11 characters, each with its bar:
// 1 + 40 + 1 + 5 * 12 = 102. Changing a column width means changing this too.
constexpr int buyersKWidth = 102;
QString buyersFrame() { return QLatin1Char('+') + QString(buyersKWidth - 2, QLatin1Char('-')) + QLatin1Char('+'); }
QString n11(double v) { return QString::asprintf("%11.2f", v); }

// The name of number 1..200 of a named list, "*" for any other.
QString listName(const TGrupNameList& list, int32_t n) {
  // Numbers are 1-based while the list is 0-based, so the range test also guards the index below.
  if (n < 1 || n > 200) return QStringLiteral("*");
  return list[size_t(n - 1)].Name();
}

// Holds the five printed columns in print order: OstB, SumS, SumA, SumR, OstE. Both outputs read v
// by position, so the order here must match their headings.
struct Totals {
  double v[5] = {};
  void add(const TRecObSum& r) {
    const double x[5] = {r.OstB, r.SumS, r.SumA, r.SumR, r.OstE()};
    for (int i = 0; i < 5; ++i) v[i] = StoreReal48(v[i] + x[i]);
  }
  void reset() { std::fill(std::begin(v), std::end(v), 0.0); }
};

// "Итого по соте " or "Итого по менеджеру " with the group's name ("*" when
// there is no row).
QString groupLabel(bool byCell, const TRecObSum* r) {
  const NamedLists& lists = namedLists();
  if (byCell) return QStringLiteral("Итого по соте ") + (r ? listName(lists.CellNames, r->CodeCell) : QStringLiteral("*"));
  return QStringLiteral("Итого по менеджеру ") + (r ? listName(lists.ManagerNames, r->CodeMg) : QStringLiteral("*"));
}

// The rows with a subtotal after each group of the cell (or manager) and
// after the last row; all collects the grand totals.
template <class Row, class Sub>
void walkGroups(const std::vector<TRecObSum>& rows, bool byCell, Totals& all, Row row, Sub subtotal) {
  // Groups are found by comparing neighbours, so rows must already be sorted by the grouping key.
  // Cells 2, 2, 5 give row, row, subtotal of 2, row, subtotal of 5. With no rows the closing call
  // still yields one zero subtotal labelled "*". The grand totals are added to but not reset here,
  // so the caller passes a fresh object.
  Totals group;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRecObSum& r = rows[i];
    if (i > 0) {
      const TRecObSum& prev = rows[i - 1];
      if (byCell ? prev.CodeCell != r.CodeCell : prev.CodeMg != r.CodeMg) {
        subtotal(groupLabel(byCell, &prev), group);
        group.reset();
      }
    }
    row(r);
    all.add(r);
    group.add(r);
  }
  subtotal(groupLabel(byCell, rows.empty() ? nullptr : &rows.back()), group);
}

}  // namespace

// With CBoxCell the cell comes first, otherwise the manager, which keeps each printed group
// contiguous. Names compare by their CP1251 bytes, not by Unicode order, and the code settles
// equal names.
bool TRepKlVed::StGRepCompXE(const TRecObSum& a, const TRecObSum& b) const {
  if (CBoxCell && a.CodeCell != b.CodeCell) return a.CodeCell < b.CodeCell;
  if (a.CodeMg != b.CodeMg) return a.CodeMg < b.CodeMg;
  if (a.Name != b.Name) return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
  return a.Code < b.Code;
}

// Finds the row of a client or creates it with its manager and cell codes from the directory.
// index_ maps the code to a position in StGRep. The returned reference is good only until the next
// call that adds a row, since the vector may reallocate.
TRecObSum& TRepKlVed::row(int32_t code) {
  auto [it, fresh] = index_.emplace(code, StGRep.size());
  if (fresh) {
    TKlientDir& dir = KlientDir();
    StGRep.push_back(TRecObSum::CreateNew(code, dir.MCodeKl(code), dir.CellCodeKl(code)));
  }
  return StGRep[it->second];
}

bool TRepKlVed::Work() {
  StGRep.clear();
  index_.clear();
  return settlementStorage().ReadBuyers(*this);
}

template <>
bool SettlementStorageSide<StoreSide::File>::ReadBuyers(TRepKlVed& r) {
  r.WorkFile();
  r.Clear();
  r.Print();
  return true;
}
// The database keeps none of the files this report reads.
template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadBuyers(TRepKlVed&) {
  ShowMessCode(300);
  return false;
}

void TRepKlVed::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  SelMCode = MgObj;
  {
    // The inner block frees the loaded list, even on an exception, before the moves are read; the
    // amounts needed are already added into the rows by then.
    const std::vector<TInitOstElem>& list = LoadInitOstList(true, 1000);
    struct FreeList {
      ~FreeList() { FreeInitOstList(); }
    } freeList;
    for (const TInitOstElem& e : list)
      if (e.Rec.Kod() > 1000) {
        TRecObSum& r = row(e.Rec.Kod());
        r.OstB = StoreReal48(r.OstB + e.Rec.SumOstR());
      }
  }
  FlatStoreLocker lock(FlatLockRead);
  // Reports stage -1 on every way out of the function, exceptions included, so the progress
  // display does not stay up.
  struct Hide {
    TRepKlVed* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  ClientMoveSource s;
  s.purchase = shell::CurrentOperDopRight(31);
  s.progress = progress;
  // A move before datb changes only the opening balance, by its sign; a later one is added
  // unsigned to the chosen turnover. An earlier sale of 500 and receipt of 300 leave OstB up by
  // 200. It reads datt, which the callback must set first.
  auto post = [this](int32_t code, double sign, double TRecObSum::*inPeriod, double v) {
    TRecObSum& r = row(code);
    if (datt < datb)
      r.OstB = StoreReal48(r.OstB + sign * v);
    else
      r.*inPeriod = StoreReal48(r.*inPeriod + v);
  };
  ForEachClientMoveFile(s, [&](const ClientMove& m) {
    datt = m.dat;
    // The period is half-open: a move dated exactly date is left out, one dated exactly datb
    // counts as turnover.
    if (datt >= date) return;
    switch (m.kind) {
      case ClientMove::Receipt:
      case ClientMove::Revaluation:
        post(m.kod, -1, &TRecObSum::SumOut, m.sum);
        break;
      case ClientMove::Sale: {
        // SumIn takes the signed amount, while SumS and SumR split it by sign. Sales of 500 and
        // -120 within the period give SumIn 380, SumS 500 and SumR 120.
        post(m.kod, 1, &TRecObSum::SumIn, m.sum);
        if (datt >= datb) {
          TRecObSum& r = row(m.kod);
          if (m.sum >= 0)
            r.SumS = StoreReal48(r.SumS + m.sum);
          else
            r.SumR = StoreReal48(r.SumR - m.sum);
        }
        break;
      }
      case ClientMove::Money:
        if (m.n < 1) return;
        // One money operation can touch two clients: kod is credited and kodP debited, each only
        // when its code is above 1000. SumA is filled only here, so the payment column leaves out
        // receipts and revaluations.
        if (m.kod > 1000) {
          post(m.kod, -1, &TRecObSum::SumOut, m.sum);
          if (datt >= datb) {
            TRecObSum& r = row(m.kod);
            r.SumA = StoreReal48(r.SumA + m.sum);
          }
        }
        if (m.kodP > 1000) post(m.kodP, 1, &TRecObSum::SumIn, m.sum);
        break;
    }
  });
}

// Turnovers are tested as well as the opening balance, so a client with 500 in and 500 out stays
// although they cancel out. CBoxVNil keeps the empty rows too, and a SelMCode of 1000 turns the
// manager filter off.
void TRepKlVed::Clear() {
  const TParamRec& p = ParamRec();
  std::vector<TRecObSum> kept;
  kept.reserve(StGRep.size());
  for (TRecObSum& r : StGRep) {
    if (std::fabs(r.OstB) <= 0.0001 && std::fabs(r.SumIn) <= 0.0001 && std::fabs(r.SumOut) <= 0.0001 && !CBoxVNil)
      continue;
    if (SelMCode != 1000 && r.CodeMg != SelMCode) continue;
    if (!TestKlCondList(r.Code, p.k, p.k_set)) continue;
    kept.push_back(std::move(r));
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [this](const TRecObSum& a, const TRecObSum& b) { return StGRepCompXE(a, b); });
  StGRep = std::move(kept);
  // The stored positions no longer match the filtered and sorted rows.
  index_.clear();
}

void TRepKlVed::Print() {
  PrintFN = QStringLiteral("klved-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Взаиморасчеты с покупателями ") + QStringLiteral(" за период с ") + BeginDateText(p) +
             QStringLiteral(" по ") + EndDateText(p) + QLatin1Char('.');
  KlSelToMemo(p.k, p.k_set, out);
  out << QStringLiteral(" менеджер ") + MgText << QString();
  out << buyersFrame();
  out << QLatin1Char('|') + QStringLiteral("Покупатель  ").rightJustified(40) + QLatin1Char('|') +
             QStringLiteral("Нач.долг").rightJustified(11) + QLatin1Char('|') + QStringLiteral("Отгрузка").rightJustified(11) +
             QLatin1Char('|') + QStringLiteral("Оплата").rightJustified(11) + QLatin1Char('|') +
             QStringLiteral("Возврат").rightJustified(11) + QLatin1Char('|') + QStringLiteral("Кон.долг").rightJustified(11);
  out << buyersFrame();
  auto line = [](const QString& label, const double v[5]) {
    QString l = QLatin1Char('|') + label + QLatin1Char('|');
    for (int i = 0; i < 5; ++i) l += n11(v[i]) + QLatin1Char('|');
    return l;
  };
  Totals all;
  walkGroups(
      StGRep, CBoxCell, all,
      [&](const TRecObSum& r) {
        const double v[5] = {r.OstB, r.SumS, r.SumA, r.SumR, r.OstE()};
        // The name is cut at 40 characters, so a long one cannot push the amounts out of their
        // columns.
        out << line(r.Name.leftJustified(40, QLatin1Char(' '), true), v);
      },
      [&](const QString& label, const Totals& g) {
        out << buyersFrame() << line((QLatin1Char(' ') + label).rightJustified(40), g.v) << buyersFrame();
      });
  // The last subtotal has already drawn a frame, so the grand total needs only the one below it.
  out << line(QStringLiteral(" Итого ").rightJustified(40), all.v) << buyersFrame() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
  try {
    VideoGrid();
  } catch (...) {
    // The print view stands without its grid.
  }
}

void TRepKlVed::VideoGrid() {
  StGrid.clear();
  StGrid.resize(1, 7);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.fixedCols = 1;
  StGrid.widthsPx = {20, 200, 90, 90, 90, 90, 90};
  int c = 1;
  for (const char* t : {"Покупатель", "Нач.долг", "Отгрузка", "Оплата", "Возврат", "Кон.долг"})
    StGrid.cell(c++, 0) = QString::fromUtf8(t);
  auto append = [this](const QString& label, const double v[5], bool number) {
    // The text row is appended before rows is increased, so that cell has a line to write into at
    // index r.
    StGrid.texts.append(QStringList(StGrid.cols));
    const int r = StGrid.rows++;
    if (number) StGrid.cell(0, r) = QString::number(r + 1);
    StGrid.cell(1, r) = label;
    for (int i = 0; i < 5; ++i) StGrid.cell(2 + i, r) = FmtNumPoint(10, 2, v[i]);
  };
  Totals all;
  walkGroups(
      StGRep, CBoxCell, all,
      [&](const TRecObSum& r) {
        const double v[5] = {r.OstB, r.SumS, r.SumA, r.SumR, r.OstE()};
        append(r.Name, v, true);
      },
      [&](const QString& label, const Totals& g) { append(QStringLiteral("     ") + label, g.v, true); });
  append(QStringLiteral("     Итого"), all.v, false);
}

}  // namespace lmw::reports

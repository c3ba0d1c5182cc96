/*
 * Builds a settlement sheet in which each client's balance is carried from row to row. The storage
 * side first makes the opening rows, then passes every move through take, which either adds it to
 * an opening or stores it as a row of StGRep. Work sorts the rows and Clear filters them. Print
 * and PrintGrid then share one walk, which computes the balances and totals and calls back for the
 * formatting. A negative balance is the client's debt, a positive one its advance.
 */
#include "reports/settlements/cards/RepVedKl.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/InitOst.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/cards/ClientMoves.h"
#include "reports/settlements/SettlementStorage.h"
#include "shell/operators/OperRights.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

constexpr int sheetKWidth = 114;
QString sheetFrame() { return QLatin1Char('+') + QString(sheetKWidth - 2, QLatin1Char('-')) + QLatin1Char('+'); }
QString n10(double v) { return QString::asprintf("%10.2f", v); }
QString dash10() { return QStringLiteral("- ").rightJustified(10); }
// The columns "Приход", "Расход", "Выплата", "Оплата", "Переоц." by row kind.
int columnOf(int kind) {
  // Kinds 4 and 5 swap places: a payment (5) stands in column 3, before a revaluation (4) in
  // column 4. The opening, kind 6, has no column.
  switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    case 4: return 4;
    default: return -1;
  }
}
// Sales and money paid to the client lower the balance, the rest raises it: after a sale of 500
// and a payment of 300 it is -200, a debt of 200.
double signOf(int kind) { return (kind == 2 || kind == 3) ? -1 : 1; }
QString dateText(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yy")); }

}  // namespace

// The name takes exactly 25 places and the code the 5 after it. Rows therefore sort by name, and
// two clients with the same name, say 1005 and 1010, still get different keys and do not mix.
QString TRepVedKl::NameKey(int32_t kod) {
  return (NameKl(kod, false).leftJustified(25, QLatin1Char(' '), true) + QString::number(kod))
      .leftJustified(30, QLatin1Char(' '), true);
}

// Names are ordered by their bytes in code page 1251, not by Unicode. Within a client the order is
// date, kind, number.
bool TRepVedKl::StGRepCompXE(const TPstRep& a, const TPstRep& b) {
  if (a.NameKl != b.NameKl) return cp::toCp1251(a.NameKl) < cp::toCp1251(b.NameKl);
  if (a.Dat != b.Dat) return a.Dat < b.Dat;
  if (a.DType != b.DType) return a.DType < b.DType;
  return a.DNom < b.DNom;
}

bool TRepVedKl::Work() {
  TParamRec& p = ParamRec();
  // Leaves before anything is changed, so the previous run's views stay.
  if (p.k < 0) return false;
  StGRep.clear();
  opening_.clear();
  p.h = -1;
  Kl = p.k;
  klPasses_ = KlCondOnce::group(Kl, size_t(KlientDir().MaxKodKl()) + 1);
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  SelMCode = MgObj;
  SelCellCode = CellObj;
  // 1000 means all organisations; other values are shifted by 101, so 101 selects organisation 0
  // and 103 organisation 2.
  SelOrg = OrgObj == 1000 ? 1000 : OrgObj - 101;
  // Runs on every later exit, exceptions included. It empties StGRep, so after Work the results
  // are in MemoPrint, the text file and StGrid.
  struct Hide {
    TRepVedKl* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
      s->StGRep.clear();
    }
  } hide{this};
  if (progress) progress(1, 0);
  settlementStorage().ReadSheet(*this);
  // Clear and walk compare neighbouring rows and need a client's rows together. The stable sort
  // keeps rows with equal keys in reading order.
  std::stable_sort(StGRep.begin(), StGRep.end(), StGRepCompXE);
  // The map holds positions from before the sort, which no longer fit.
  opening_.clear();
  Clear();
  Print();
  PrintGrid();
  return true;
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadSheet(TRepVedKl& r) {
  // One read lock covers both the opening debts and the moves.
  FlatStoreLocker lock(FlatLockRead);
  r.RunInitOst();
  r.SetFile();
}
template <>
void SettlementStorageSide<StoreSide::Sql>::ReadSheet(TRepVedKl& r) {
  r.RunInitOst();
  r.SetSQL();
}

// Keeps one opening row per client: the first call creates it, later calls add to it. A starting
// debt of 200 gives -200, an earlier payment of 50 makes it -150, an earlier sale of 30 makes it
// -180.
void TRepVedKl::SetBeginOst(int32_t kod, double amount) {
  auto it = opening_.find(kod);
  if (it != opening_.end()) {
    TPstRep& r = StGRep[it->second];
    r.Sum = StoreReal48(r.Sum + amount);
    return;
  }
  TPstRep r;
  r.CodeKl = kod;
  r.NameKl = NameKey(kod);
  r.DNom = 0;
  // The day before the period puts the opening ahead of all the client's moves when sorted,
  // although its kind 6 is the highest.
  r.Dat = datb - 1;
  r.DType = 6;
  r.Comment = QStringLiteral("начальный долг/аванс клиента");
  r.Sum = amount;
  r.OrgCode = 0;
  // The position is taken before the push, so it is the new row's. An index stays valid when the
  // vector grows, where a pointer would not.
  opening_.emplace(kod, StGRep.size());
  StGRep.push_back(std::move(r));
}

void TRepVedKl::RunInitOst() {
  LoadInitOstList(false, SelOrg);
  // Frees the loaded list on any exit, also when the loop throws.
  struct FreeList {
    ~FreeList() { FreeInitOstList(); }
  } freeList;
  const int32_t last = KlientDir().MaxKodKl();
  // Each client that passes gets an opening row, even of zero; Clear later drops those with
  // nothing after them. The sign is turned because a debt is negative in this sheet.
  for (int32_t code = 1001; code <= last; ++code)
    if (klPasses_(code)) SetBeginOst(code, -FindInitOst(code));
}

void TRepVedKl::addRow(int32_t kod, int kind, const ClientMove& m, const QString& note) {
  TPstRep r;
  r.CodeKl = kod;
  r.NameKl = NameKey(kod);
  r.DNom = m.n;
  r.Dat = m.dat;
  r.DType = kind;
  r.Sum = m.sum;
  // This cut is to 50 characters; both views shorten the note further, to 30.
  r.Comment = note.left(50);
  r.OrgCode = m.org;
  StGRep.push_back(std::move(r));
}

// Sorts a move by date: from date on it is dropped, within the period it becomes a row, before
// datb it changes the client's opening. The file flag marks moves from the files, where money
// operations with a negative number are skipped.
void TRepVedKl::take(const ClientMove& m, bool file) {
  datt = m.dat;
  if (datt >= date) return;
  const bool orgOk = SelOrg == 1000 || m.org == SelOrg;
  if (m.kind == ClientMove::Money) {
    if (file && m.n < 0) return;
    if (!orgOk) return;
    // Both sides may belong to the group, and then one operation gives two rows: 100 paid by one
    // client to another is +100 for the payer (kind 5) and -100 for the payee (kind 3).
    const bool payer = klPasses_(m.kod), payee = klPasses_(m.kodP);
    const QString note =
        m.dnom != 0 ? QString::asprintf("за нк. %1d ", m.dnom) + m.note : m.note;
    if (datt >= datb) {
      if (payer) addRow(m.kod, 5, m, note);
      if (payee) addRow(m.kodP, 3, m, note);
    } else {
      // These signs must agree with signOf, or a payment would count differently before and after
      // datb.
      if (payer) SetBeginOst(m.kod, m.sum);
      if (payee) SetBeginOst(m.kodP, -m.sum);
    }
    return;
  }
  if (!klPasses_(m.kod)) return;
  // The files give revaluation acts of every organisation; the database's
  // query filters them.
  if (m.kind != ClientMove::Revaluation && !orgOk) return;
  int kind = 1;
  QString note;
  if (m.kind == ClientMove::Receipt) {
    note = QStringLiteral("пр.нк. ") + m.note;
  } else if (m.kind == ClientMove::Sale) {
    kind = 2;
    // The limit of 26 includes the prefix of 6 characters, which leaves 20 for the note itself.
    note = (QStringLiteral("р.нк. ") + m.note).left(26);
  } else {
    kind = 4;
    note = QStringLiteral("акт.переоц. ") + m.note;
  }
  // A row keeps the amount unsigned and walk applies the sign by kind; an opening has to receive
  // it already signed.
  if (datt >= datb)
    addRow(m.kod, kind, m, note);
  else
    SetBeginOst(m.kod, kind == 2 ? -m.sum : m.sum);
}

void TRepVedKl::SetFile() {
  ClientMoveSource s;
  s.purchase = shell::CurrentOperDopRight(31);
  s.progress = progress;
  // The source is given neither organisation nor end date here, so take does that filtering.
  ForEachClientMoveFile(s, [this](const ClientMove& m) { take(m, true); });
}

void TRepVedKl::SetSQL() {
  ClientMoveSource s;
  s.purchase = shell::CurrentOperDopRight(31);
  // Organisation and end date go to the source here; take still tests both, and splits the moves
  // at datb.
  s.sqlOrg = SelOrg;
  s.sqlEnd = date;
  s.progress = progress;
  ForEachClientMoveSQL(s, [this](const ClientMove& m) { take(m, false); });
}

// Filters by manager and cell first, then removes empty openings. The second step needs sorted
// rows, where an opening is its client's first row and the next row shows whether any movement
// follows.
void TRepVedKl::Clear() {
  TKlientDir& dir = KlientDir();
  std::vector<TPstRep> kept;
  kept.reserve(StGRep.size());
  for (TPstRep& r : StGRep) {
    if (SelMCode != 1000 && !TestMCodeKl(r.CodeKl, SelMCode)) continue;
    if (SelCellCode != 1000 && dir.CellCodeKl(r.CodeKl) != SelCellCode) continue;
    kept.push_back(std::move(r));
  }
  // An opening without amount and without movements leaves its client out.
  std::vector<TPstRep> out;
  out.reserve(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const TPstRep& r = kept[i];
    const bool emptyOpening = r.DType == 6 && std::fabs(r.Sum) <= 0.005;
    // An opening of 0.00 followed by a sale of the same client stays; without a following row of
    // that client it goes. Looking just ahead matters, since the rows behind have been moved out.
    if (emptyOpening && (i + 1 == kept.size() || kept[i + 1].CodeKl != r.CodeKl)) continue;
    out.push_back(std::move(kept[i]));
  }
  StGRep = std::move(out);
}

// Goes once through the sorted rows, spotting a client's first and last row by comparing codes
// with the neighbours. With an opening of -200, a sale of 100 gives -300 and a payment of 250 then
// gives -50, a closing debt of 50.
void TRepVedKl::walk(const SheetWalk& w) {
  double B = 0, balTotal = 0;
  double tot[5] = {}, grand[5] = {};
  for (size_t i = 0; i < StGRep.size(); ++i) {
    TPstRep& r = StGRep[i];
    if (i == 0 || StGRep[i - 1].CodeKl != r.CodeKl) {
      w.clientStart(r);
      std::fill(std::begin(tot), std::end(tot), 0.0);
    }
    const int col = columnOf(r.DType);
    if (r.DType == 6) {
      // The opening replaces the balance instead of adding to it. B is not reset at a client's
      // start, so the opening has to be the client's first row.
      B = r.Sum;
    } else if (col >= 0) {
      B = StoreReal48(B + signOf(r.DType) * r.Sum);
      tot[col] = StoreReal48(tot[col] + r.Sum);
      grand[col] = StoreReal48(grand[col] + r.Sum);
    }
    w.row(r, col, B);
    if (i + 1 == StGRep.size() || StGRep[i + 1].CodeKl != r.CodeKl) {
      w.clientEnd(tot, B);
      balTotal = StoreReal48(balTotal + B);
    }
  }
  // Without rows no callback runs, not even the grand total.
  if (!StGRep.empty()) w.end(grand, balTotal);
}

void TRepVedKl::Print() {
  PrintFN = QStringLiteral("RVedKl-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Ведомость расчетов с клиентами ") + KlientDir().NameKS(Kl) + QLatin1Char('/') +
             QString::number(Kl) + QLatin1Char('/') + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) +
             QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  out << QStringLiteral(" менеджер ") + MgText << QStringLiteral(" сота ") + CellText
      << QStringLiteral(" организация ") + OrgText << QString();
  // Fills the debt and advance columns: -50 prints 50.00 and a dash, +50 a dash and 50.00. With
  // zeroTest an amount within 0.005 of zero gives two dashes; totals pass false and print 0.00 as
  // an advance.
  auto balance = [](double b, bool zeroTest) {
    if (zeroTest && std::fabs(b) <= 0.005) return dash10() + dash10();
    return b < 0 ? n10(-b) + dash10() : dash10() + n10(b);
  };
  auto totals = [&](const QString& label, const double* v, double b) {
    // 43 is the width of date, number and note together (8 + 5 + 30), so the totals stand under
    // their columns.
    QString t = label.rightJustified(43);
    for (int c = 0; c < 5; ++c) t += n10(v[c]);
    out << sheetFrame() << t + balance(b, false) << sheetFrame();
  };
  SheetWalk w;
  w.clientStart = [&](const TPstRep& r) {
    out << QString();
    out << NameKl(r.CodeKl, false) + QLatin1Char('/') + QString::number(r.CodeKl) + QStringLiteral("/  /") +
               KlientDir().PrimKS(r.CodeKl);
    out << sheetFrame();
    QString h = QStringLiteral("Дата").rightJustified(8) + QStringLiteral("Ном.").rightJustified(5) +
                QStringLiteral("Примечание  ").rightJustified(30);
    for (const char* c : {"Приход", "Расход", "Выплата", "Оплата", "Переоц.", "Долг", "Аванс"})
      h += QString::fromUtf8(c).rightJustified(10);
    out << h << sheetFrame();
  };
  w.row = [&](TPstRep& r, int col, double B) {
    // The padded note is written back to the row, so PrintGrid, which runs afterwards, starts from
    // this text and not from the one addRow stored.
    r.Comment = (QLatin1Char(' ') + r.Comment).leftJustified(30, QLatin1Char(' '), true);
    QString l = dateText(r.Dat) + QString::number(r.DNom).rightJustified(5) + r.Comment;
    // For an opening col is -1, so all five columns get dashes and its amount shows in the balance
    // alone.
    for (int c = 0; c < 5; ++c) l += c == col ? n10(r.Sum) : dash10();
    out << l + balance(B, true);
  };
  w.clientEnd = [&](const double* tot, double B) { totals(QStringLiteral("Итого по клиенту   "), tot, B); };
  w.end = [&](const double* grand, double total) { totals(QStringLiteral("Итого по всем   "), grand, total); };
  walk(w);
  out << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

void TRepVedKl::PrintGrid() {
  StGrid.clear();
  // The grid starts with two blank rows, and clients are appended from row 2 on.
  StGrid.resize(2, 10);
  StGrid.fixedRows = 1;
  StGrid.fixedCols = 0;
  StGrid.widthsPx = {64, 64, 250, 64, 64, 64, 64, 64, 64, 64};
  // Adds an empty row and returns its index, which is the row count before the increment.
  auto append = [this]() {
    StGrid.texts.append(QStringList(StGrid.cols));
    return StGrid.rows++;
  };
  auto balanceCells = [this](int row, double b, bool zeroTest) {
    // A balance near zero leaves both cells empty, where the text view prints dashes.
    if (zeroTest && std::fabs(b) <= 0.005) return;
    if (b < 0)
      StGrid.cell(8, row) = FmtNumDash(10, 2, -b);
    else
      StGrid.cell(9, row) = FmtNumDash(10, 2, b);
  };
  auto totals = [&](const QString& label, const double* v, double b) {
    const int t = append();
    StGrid.cell(2, t) = label;
    for (int c = 0; c < 5; ++c) StGrid.cell(3 + c, t) = FmtNumDash(10, 2, v[c]);
    balanceCells(t, b, false);
  };
  SheetWalk w;
  w.clientStart = [&](const TPstRep& r) {
    const int row = append();
    StGrid.cell(0, row) = QLatin1Char('_') + NameKl(r.CodeKl, false) + QStringLiteral(" (") +
                          QString::number(r.CodeKl) + QStringLiteral(") ") + KlientDir().PrimKS(r.CodeKl);
    const int h = append();
    int c = 0;
    for (const char* t :
         {"Дата", "Номер", "Примечание", "Приход", "Расход", "Выплата", "Оплата", "Переоценка", "Долг", "Аванс"})
      StGrid.cell(c++, h) = QString::fromUtf8(t);
  };
  w.row = [&](TPstRep& r, int col, double B) {
    const int row = append();
    StGrid.cell(0, row) = dateText(r.Dat);
    StGrid.cell(1, row) = QString::number(r.DNom);
    StGrid.cell(2, row) = (QLatin1Char(' ') + r.Comment).left(30);
    if (col >= 0) StGrid.cell(3 + col, row) = FmtNumDash(10, 2, r.Sum);
    balanceCells(row, B, true);
  };
  w.clientEnd = [&](const double* tot, double B) {
    totals(QStringLiteral("Итого по клиенту"), tot, B);
    // An empty row separates the client from what follows.
    append();
  };
  w.end = [&](const double* grand, double total) { totals(QStringLiteral("Итого по всем   "), grand, total); };
  walk(w);
}

}  // namespace lmw::reports

/*
 * Holds the logic of a second grid over the rows of a journal, which it keeps by reference, so
 * send ticks and connector states live in those rows and not here. Cell text, colours and search
 * start from this grid's own column numbers, and JournalCol translates those that the journal can
 * answer itself. The exports go through ExportInvoiceEdi in two ways: SendEdiMark picks rows by
 * posting and goods flags, while SendOne and SendMarked go by the given row or the tick.
 */
#include "docs/cash/journal/MagNklM.h"
#include "docs/cash/journal/InvoiceJournalStorage.h"

#include "base/Globals.h"
#include "base/NumberText.h"
#include "docs/cash/journal/Edi.h"

namespace lmw {

QString TEdiSendResult::Message() const {
  if (Failed == 0) return QStringLiteral("Операция успешно завершена.");
  // The total is the sum of both counters, so 7 sent and 2 failed read as 2 out of 9. A batch with
  // no rows has no failures and gets the success text above.
  return QStringLiteral("Не выгружено документов: ") + QString::number(Failed) + QStringLiteral(" из ") +
         QString::number(Sent + Failed) + QLatin1Char('.');
}

std::vector<size_t> EdiMarkRows(const TMagNkl& m) {
  std::vector<size_t> out;
  for (size_t i = 0; i < m.Rows.size(); ++i) {
    const TZagNkl& r = m.Rows[i];
    // A row whose only goods flag is FlagM1 is left out here, although BackColor tints its marking
    // cell like the others.
    if (r.Rec.f1() && (r.FlagM2 || r.FlagM3)) out.push_back(i);
  }
  return out;
}

TEdiSendResult SendEdiMark(const TMagNkl& m, int code) {
  TEdiSendResult res;
  // The conditional picks which counter to raise, so each chosen row adds one to exactly one of
  // them, and a failure does not stop the rest. The ticks play no part and stay as they were.
  for (size_t i : EdiMarkRows(m)) (ExportInvoiceEdi(m.Rows[i].Rec.n(), code, true, false) ? res.Sent : res.Failed)++;
  return res;
}

int TMagNklMark::ColCount() const { return globals().ConfigCode == QStringLiteral("Varnet") ? 14 : 11; }

QStringList TMagNklMark::Headers() const {
  QStringList h = {QString(),
                   QStringLiteral("Номер"),
                   QStringLiteral("Дата"),
                   QStringLiteral("    Покупатель"),
                   QStringLiteral("  Учетный счет"),
                   QStringLiteral("  Сумма"),
                   QStringLiteral("Номер счет-фактуры"),
                   QStringLiteral("Тип"),
                   QStringLiteral("Статус"),
                   QStringLiteral("Маркировка"),
                   QStringLiteral("ЭДО"),
                   QStringLiteral("К отправке"),
                   QStringLiteral("Статус документа СБИС"),
                   QStringLiteral("Последнее событие СБИС")};
  // The full list is cut from the right, so a column that only some configurations have must stay
  // at the end. The order here has to match Widths, JournalCol and CellText.
  return h.mid(0, ColCount());
}

const int* TMagNklMark::Widths() {
  static const int w[] = {15, 50, 50, 120, 120, 70, 60, 30, 50, 120, 64, 40, 200, 200};
  return w;
}

int TMagNklMark::JournalCol(int col) {
  // Column 6 here is the journal's 11 and column 9 its 18, while 10 to 13 exist only in this grid.
  // The bound 14 is the length of the table and must change with it.
  static const int map[] = {0, 1, 2, 3, 4, 5, 11, 7, 8, 18, -1, -1, -1, -1};
  return col >= 0 && col < 14 ? map[col] : -1;
}

QString TMagNklMark::CellText(int col, size_t row) const {
  if (row >= Mag.Rows.size()) return {};
  const TZagNkl& r = Mag.Rows[row];
  switch (col) {
    // The marking column shows the kinds whether or not the journal's
    // column is on.
    case 9: return TMagNkl::MarkText(r);
    case 10:
      // The case with both flags has to come first, or one of the single tests would answer for it
      // and the other flag would not be seen.
      if (r.FlagEDI && r.FlagEDI2) return QStringLiteral("да+");
      if (r.FlagEDI) return QStringLiteral("да");
      if (r.FlagEDI2) return QStringLiteral("+");
      return {};
    case 11: return r.FlagSend ? QStringLiteral("да") : QString();
    case 12: return r.SbisInfo1;
    case 13: return r.SbisInfo2;
    default: {
      const int j = JournalCol(col);
      return j < 0 ? QString() : Mag.CellText(j, row);
    }
  }
}

QColor TMagNklMark::BackColor(int col, size_t row) const {
  if (row >= Mag.Rows.size()) return {};
  const TZagNkl& r = Mag.Rows[row];
  if (col == 1 || col == 2) return Mag.BackColor(col, row);
  if (col == 9) {
    if (globals().UseMark && (r.FlagM1 || r.FlagM2 || r.FlagM3)) return QColor(0xB0, 0xE0, 0xE6);
    return {};
  }
  if (col == 12 || col == 13) {
    // The colour follows the numeric state alone, while the two cells take their texts from
    // SbisInfo1 and SbisInfo2. A code not listed keeps the window colour.
    switch (r.SbisCode) {
      case 2:
      case 3:
      case 4: return QColor(0xFF, 0xFF, 0x00);
      case 7: return QColor(0x00, 0xFF, 0x7F);
      case 9:
      case 19: return QColor(0xFF, 0xA0, 0x7A);
      default: return {};
    }
  }
  return {};
}

void TMagNklMark::ToggleSend(size_t row) {
  if (row < Mag.Rows.size()) Mag.Rows[row].FlagSend = !Mag.Rows[row].FlagSend;
}

int TMagNklMark::SendCount() const {
  int n = 0;
  for (const TZagNkl& r : Mag.Rows) n += r.FlagSend ? 1 : 0;
  return n;
}

bool TMagNklMark::SendOne(size_t row) {
  if (row >= Mag.Rows.size()) return false;
  // The tick is neither required nor cleared, so a ticked row sent this way goes out again with
  // SendMarked.
  return ExportInvoiceEdi(Mag.Rows[row].Rec.n(), 0, true, true);
}

TEdiSendResult TMagNklMark::SendMarked() {
  TEdiSendResult res;
  for (TZagNkl& r : Mag.Rows) {
    if (!r.FlagSend) continue;
    // A failed export keeps its tick, so it can be sent again.
    if (ExportInvoiceEdi(r.Rec.n(), 0, true, true)) {
      r.FlagSend = false;
      ++res.Sent;
    } else {
      ++res.Failed;
    }
  }
  return res;
}

bool TMagNklMark::LoadSbisStatus() {
  return invoiceJournalStorage().LoadSbisStatus(Mag.Rows, Mag.datb, Mag.date);
}

int TMagNklMark::Find(size_t cur, int col, const QString& text, bool down, bool matchCase) const {
  if (col < 1 || col >= ColCount()) return -1;
  // The search compares the texts this grid shows, because the same column number can mean another
  // column in the journal. The result is an index into Mag.Rows and fits both grids.
  return Mag.FindBy(cur, [&](size_t i) { return CellText(col, i); }, text, down, matchCase);
}

}  // namespace lmw

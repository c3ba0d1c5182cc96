/*
 * Shows a 15-column cut of the full journal: one table maps each column to the full numbering, and
 * both headers and cell text go through it. Widths, colours and step column numbers are written in
 * the simplified numbering, so they have to change together with the table.
 */
#include "logistics/NStepLite.h"

#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"

namespace lmw {

void TNStepLite::SetColNum() {
  ColDeliv = 11;
  ColPrint = 12;
  ColBox = 13;
  ColChecks = 14;
  // 0 stands for columns this journal does not have.
  ColRoute = ColCell = ColPPC = 0;
}

namespace {

// The simplified journal's columns in the full journal's numbering.
constexpr int kFullCol[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 18};

}  // namespace

QStringList TNStepLite::Headers() {
  const QStringList full = TNStep::Headers();
  QStringList h;
  for (int c : kFullCol) h << full[c];
  return h;
}

const int* TNStepLite::Widths() {
  static const int w[] = {30, 50, 50, 50, 170, 65, 170, 40, 80, 40, 80, 40, 40, 40, 200};
  return w;
}

QString TNStepLite::CellText(int col, size_t row) const {
  if (col < 0 || col >= 15) return {};
  // Column 11 here is 13 there, the delivery time.
  return TNStep::CellText(kFullCol[col], row);
}

QColor TNStepLite::BackColor(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const Naklad_1& z = Rows[row].Rec;
  if (col == 12 && z.fprint() && z.LastPrintTime() > 0 && z.LastTime() > z.LastPrintTime()) return QColor(0x00, 0xFF, 0x00);
  if (z.LastWork() >= 2) return QColor(0xFF, 0xFF, 0x00);
  if (col >= 12 && col <= 14) return QColor(0xFF, 0xFA, 0xF0);
  return {};
}

}  // namespace lmw

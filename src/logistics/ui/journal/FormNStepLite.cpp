/*
 * Builds the simplified invoice journal on the shared window, with fifteen columns whose texts,
 * background colours and editing rules come from Lite, the same object the base uses as Core.
 */
#include "logistics/ui/journal/FormNStepLite.h"

#include "common/ui/grids/StGGrid.h"

namespace lmw {

TFormNStepLite::TFormNStepLite(QWidget* parent) : NStepLiteRows(), TFormNStep(parent, Lite) {
  setObjectName(QStringLiteral("FormNStepLite"));
  setWindowTitle(QStringLiteral("Журнал обработки расходных накладных (упрощенный)"));
  StGNCar->SetColCount(15);
  // Headers and Widths are indexed up to 14, so each needs at least 15 entries.
  const QStringList heads = TNStepLite::Headers();
  for (int c = 0; c < 15; ++c) {
    StGNCar->SetColWidth(c, TNStepLite::Widths()[c]);
    StGNCar->SetCells(c, 0, heads[c]);
  }
  TNStepLite* m = &Lite;
  StGNCar->BindTexts<TRecNCar>([m](const TRecNCar& r, int col, int) -> QString {
    return m->CellText(col, static_cast<size_t>(&r - m->Rows.data()));
  });
  StGNCar->BindColorBk<TRecNCar>([m](const TRecNCar& r, int col) -> TColor {
    const QColor c = m->BackColor(col, static_cast<size_t>(&r - m->Rows.data()));
    return c.isValid() ? TColor(c) : TColor();
  });
  StGNCar->OnSelectCell = [this](int acol, int arow) {
    // Set before the base handler, which follows for the same cell.
    FEdit = Lite.Editable(acol);
    StGEditSelectCell(acol, arow);
  };
  FormCreate();
}

}  // namespace lmw

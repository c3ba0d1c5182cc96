// The wholesale variant of the transfer window ("07 Внутренние накладные и
// акты переоценки"): the transfer window with the twelve-column goods list
// of the wholesale core.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/transfers/VNkl07.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "model/goods/BzElem.h"

namespace lmw {

namespace {

// Adapts the transfer window to the wholesale core purely from the constructor: the factory handed
// to the base builds a TVNkl07, then the goods list is reshaped and its text, editing and
// selection callbacks are replaced. The callbacks hold a raw pointer to the core that the base
// window owns, so that core must not be swapped later.
class TFormVNkl07 : public TFormVNkl {
 public:
  explicit TFormVNkl07(QWidget* parent)
      : TFormVNkl(parent, QStringLiteral("FormVNkl07"), [](const QString& name, TStGCollect* baza, TStGCollect* body) {
          return std::make_unique<TVNkl07>(name, baza, body);
        }) {
    setWindowTitle(QStringLiteral("07 Внутренние накладные и акты переоценки"));
    // The static downcast holds only because the factory above creates a TVNkl07 and nothing else.
    auto* v = static_cast<TVNkl07*>(&VNkl());
    const Globals& g = globals();
    StGBaza->SetColCount(12);
    for (int c = 0; c < 12; ++c) {
      StGBaza->setColumnHidden(c, false);
      StGBaza->SetColWidth(c, TVNkl07::kWidths[c]);
    }
    const QStringList h0 = TVNkl07::Headings(0), h1 = TVNkl07::Headings(1);
    for (int c = 0; c < 12; ++c) {
      StGBaza->SetCells(c, 0, h0[c]);
      StGBaza->SetCells(c, 1, h1[c]);
    }
    // Zero width keeps columns 5 and 8 in place, so the other indices still match the core's
    // numbering. This must follow the width loop, which would restore them.
    if (!g.UseSek)
      for (int c : {5, 8}) StGBaza->SetColWidth(c, 0);
    if (g.VideoKolShP) StGBaza->SetColWidth(2, StGBaza->ColWidth(2) * 2);
    CBoxVSaleKol->hide();
    for (QWidget* w : {static_cast<QWidget*>(CBoxOst1), static_cast<QWidget*>(CBoxOst2),
                       static_cast<QWidget*>(ComBoxOst1), static_cast<QWidget*>(ComBoxOst2),
                       static_cast<QWidget*>(SBColor1), static_cast<QWidget*>(SBColor2)})
      w->hide();
    CBoxSNac->setEnabled(g.VideoSN);
    StGBaza->AsStringXE = [v](TStGCollect*, int c, int r) { return v->StGBazaAsString07(c, r); };
    // The row here counts data lines from 0. The model() test comes last because BazaItem needs a
    // row already known to be in range.
    StGBaza->TestEdit = [v](TStGCollect*, int c, int r) {
      if (!v->FEdit || std::find(v->SetEdit.begin(), v->SetEdit.end(), c) == v->SetEdit.end()) return false;
      return r >= 0 && r < v->StGBaza().Count() && v->BazaItem(r)->b.model() > 200;
    };
    StGBaza->OnSelectCell = [this, v](int c, int row) {
      // The core answers with the column to land on: the requested one accepts the move, a
      // negative one sends the cursor back. Going from 4 to 5, an answer of 6 selects 6 and -1
      // returns to 4.
      const int land = v->StGBazaSelectCell07(last_, c);
      const int from = last_;
      // True only when the move crosses the border of column 1: 1 to 4 and 4 to 1 reset the
      // search, 4 to 6 does not.
      if ((from == 1) != (c == 1)) {
        // Leaving or entering the name column ends the incremental search.
        v->StFind.clear();
        v->FlagFindError = false;
        StGBaza->SetCells(1, 1, QString());
      }
      last_ = c;
      if (land != c) {
        const int target = land < 0 ? from : land;
        // Deferred to the event loop so the column is not changed from inside its own selection
        // handler.
        QTimer::singleShot(0, this, [this, target] { StGBaza->SetCol(target); });
      }
      // The grid row includes the fixed heading rows; with two of them, row 2 is item 0 and a
      // heading gives a negative index.
      const int ind = row - StGBaza->FixedRows();
      if (ind >= 0 && ind < StGBaza->Count()) StatusPanel1->setText(v->StInfo(v->BazaItem(ind)->b, QString()));
    };
    StGBaza->GridRefresh();
    ShowHeader();
  }

 private:
  int last_ = 1;
};

}  // namespace

TFormVNkl* NewFormVNkl07(QWidget* parent) { return new TFormVNkl07(parent); }

}  // namespace lmw

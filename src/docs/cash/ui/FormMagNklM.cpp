/*
 * Turns the sales journal window into its variant with exchange columns. The base constructor
 * builds the whole window first; then the grid's columns, headings, texts, colours and click
 * handlers are set again from MagM, which works on the same rows as Mag. Filters, loading and
 * saving stay with the base, which calls back into this class through LoadSbisStatus, JournalColOf
 * and FindRow. Both send commands end by reading the document states again.
 */
#include "docs/cash/ui/FormMagNklM.h"
#include "docs/cash/journal/InvoiceJournalStorage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"

namespace lmw {

TFormMagNklMark::TFormMagNklMark(QWidget* parent) : TFormMagNkl(parent) {
  setObjectName(QStringLiteral("FormMagNklMark"));
  setWindowTitle(ModeCaption(QStringLiteral("Журнал расходных накладных (М)")));
  const bool varnet = globals().ConfigCode == QStringLiteral("Varnet");
  StGEdit->SetColCount(MagM.ColCount());
  // Widths() must have an entry for every column that MagM.ColCount() reports.
  for (int c = 0; c < StGEdit->ColCount(); ++c) StGEdit->SetColWidth(c, TMagNklMark::Widths()[c]);
  const QStringList heads = MagM.Headers();
  for (int c = 0; c < heads.size(); ++c) StGEdit->SetCells(c, 0, heads[c]);
  TMagNklMark* m = &MagM;
  // Replaces the base binding. The index is again the distance from the start of the row vector,
  // so m->Mag.Rows has to be the very vector that fillGrid borrowed its items from.
  StGEdit->BindTexts<TZagNkl>([m](const TZagNkl& r, int col, int) -> QString {
    return m->CellText(col, static_cast<size_t>(&r - m->Mag.Rows.data()));
  });
  StGEdit->BindColor<TZagNkl>([m](const TZagNkl& r, int col) -> TColor {
    const QColor c = m->TextColor(col, static_cast<size_t>(&r - m->Mag.Rows.data()));
    return c.isValid() ? TColor(c) : TColor();
  });
  StGEdit->BindColorBk<TZagNkl>([m](const TZagNkl& r, int col) -> TColor {
    const QColor c = m->BackColor(col, static_cast<size_t>(&r - m->Mag.Rows.data()));
    return c.isValid() ? TColor(c) : TColor();
  });
  // No cell of this grid is edited.
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    FEdit = false;
    StGEditSelectCell(acol, arow);
  };
  StGEdit->OnDblClick = [this] {
    // The numbers are columns of this grid, not of the base journal: 9 toggles the mark, here
    // without asking for UseMark, and 11 toggles the send tick. Other columns open the document.
    const int r = CurrentRow();
    if (r >= 0 && StGEdit->Col() == 9) {
      Mag.ToggleMark(static_cast<size_t>(r));
      StGEdit->GridRefresh();
      return;
    }
    if (r >= 0 && StGEdit->Col() == 11) {
      MagM.ToggleSend(static_cast<size_t>(r));
      StGEdit->GridRefresh();
      return;
    }
    MenuVideoDocClick();
  };
  ButSbis = new QPushButton(QStringLiteral("Обновить статусы СБИС"), this);
  // The filter row is item 0 of the window's layout because the base constructor inserted it
  // there. The button lands at its right end.
  if (auto* vl = qobject_cast<QVBoxLayout*>(layout()))
    if (auto* top = qobject_cast<QHBoxLayout*>(vl->itemAt(0)->layout())) top->addWidget(ButSbis);
  connect(ButSbis, &QPushButton::clicked, this, [this] { ButSbisClick(); });
  PMenu01->addSeparator();
  // These two actions bypass the base's menu helper and its check for an empty journal, so their
  // handlers test for a row or a count themselves.
  MenuSendOne = PMenu01->addAction(QStringLiteral("Отправить документ в СБИС Коннект"));
  MenuSendAll = PMenu01->addAction(QStringLiteral("Отправить все отмеченные документы в СБИС Коннект"));
  MenuSendOne->setVisible(varnet);
  MenuSendAll->setVisible(varnet);
  connect(MenuSendOne, &QAction::triggered, this, [this] { MenuSendOneClick(); });
  connect(MenuSendAll, &QAction::triggered, this, [this] { MenuSendAllClick(); });
}

// Repaints only when MagM reports true. The base also calls this during a load in the Varnet
// configuration, before the grid is filled again.
void TFormMagNklMark::LoadSbisStatus() {
  if (MagM.LoadSbisStatus()) StGEdit->GridRefresh();
}

// The permission is tested for the button only; calls from loading and sending go straight to
// LoadSbisStatus.
void TFormMagNklMark::ButSbisClick() {
  if (!invoiceJournalStorage().SbisAllowed()) return;
  LoadSbisStatus();
}

void TFormMagNklMark::MenuSendOneClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  // A failed send is reported, but the states are read again in either case.
  if (!MagM.SendOne(static_cast<size_t>(r))) MesError(QStringLiteral("Документ не выгружен."));
  LoadSbisStatus();
}

void TFormMagNklMark::MenuSendAllClick() {
  const int count = MagM.SendCount();
  // With nothing ticked the command ends without a question.
  if (count == 0) return;
  if (!MesQuestionWarn(QStringLiteral("Отправить ") + QString::number(count) +
                       QStringLiteral(" документов в СБИС Коннект ?")))
    return;
  const TEdiSendResult res = MagM.SendMarked();
  // The rows are repainted before the result message opens, so the grid behind it shows what
  // sending changed. A single failure is enough for the warning icon.
  StGEdit->GridRefresh();
  ShowMessage({QStringLiteral("Сообщение"), res.Message(), res.Failed == 0 ? MsgIcon::Information : MsgIcon::Warning});
  LoadSbisStatus();
}

}  // namespace lmw

/*
 * Loads the opening balance rows of SelOrgCode into the editing grid and hands the same rows back
 * to SaveInitOstRows on save. The grid owns the rows, and the cell text, sort order, heading
 * colour and typed input are worked out per row by the InitOst functions bound or called here.
 * Each showing goes through FormShowOwn, which runs FormShow first and then writes the column
 * titles and the caption.
 */
#include "clients/ui/FormEdInitOst.h"

#include <QPushButton>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/InitOst.h"
#include "model/docs/AccElem.h"
#include "platform/sys/Clock.h"
#include "shell/ui/operators/FormInsp.h"

namespace lmw {

TFormEdInitOst::TFormEdInitOst(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormEdInitOst"));
  setWindowTitle(QStringLiteral("Редактирование начального долга клиентов"));
  StGEdit->SetColCount(5);
  const int widths[] = {30, 40, 271, 90, 90};
  for (int c = 0; c < 5; ++c) StGEdit->SetColWidth(c, widths[c]);
  StGEdit->BindTexts<TInitOstElem>([](const TInitOstElem& e, int col, int) { return InitOstCellText(e, col); });
  StGEdit->BindCompare<TInitOstElem>(CompareInitOst);
  StGEdit->BindColorBk<TInitOstElem>([this](const TInitOstElem& e, int) -> TColor {
    return InitOstIsHeading(e) ? TColor(Qt::yellow) : palette().color(QPalette::Base);
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    // Recomputed before the base handler runs, so that handler already sees the flag for the newly
    // selected cell. Only columns 3 and 4, the debt and the advance, take typing.
    FEdit = acol == 3 || acol == 4;
    StGEditSelectCell(acol, arow);
  };
  // The grid's present handler is captured before the assignment replaces it, so the translated
  // key still reaches it.
  StGEdit->OnKeyPress = [this, base = StGEdit->OnKeyPress](QChar ch) {
    if (ch == QLatin1Char(',') || ch == QLatin1Char('.')) ch = globals().DecimalSeparator;
    return base(ch);
  };
  SetFind.reset();
  SetFind.set(1);
  SetFind.set(2);
  FormCreate();
}

TInitOstElem* TFormEdInitOst::Item(int i) const { return StGEdit->As<TInitOstElem>(i); }

void TFormEdInitOst::ReadInitOst() {
  for (TInitOstElem& e : lmw::ReadInitOst(SelOrgCode)) StGEdit->Insert(std::make_unique<TInitOstElem>(std::move(e)));
}

void TFormEdInitOst::SetData() {
  // ReadInitOst only appends, so without this a reload would show each row twice.
  StGEdit->FreeAll();
  ReadInitOst();
  StGEdit->ReInsert();
}

void TFormEdInitOst::SaveData() {
  // These are borrowed pointers into the grid's rows; they must not outlive this call.
  std::vector<const TInitOstElem*> rows;
  for (int i = 0; i < StGEdit->Count(); ++i) rows.push_back(Item(i));
  // Run by the base under the store's write lock.
  SaveInitOstRows(SelOrgCode, rows, false);
  if (globals().UseInsp) shell::AskReason(8, 9, 0, -1, -1, 0, fromQDate(sys::clock().today()));
}

void TFormEdInitOst::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count()) return;
  InitOstInGrid(*Item(arow), acol, GEditText());
}

QString TFormEdInitOst::StrFind(int ind) {
  const TInitOstElem* e = Item(ind);
  if (StGEdit->Col() == 1) return QString::number(e->Rec.Kod());
  QString n = e->Name;
  // Leading spaces are skipped so the search meets the first letter: "  Abc" stops at i = 2 and
  // returns "Abc".
  qsizetype i = 0;
  while (i < n.size() && n[i] == QLatin1Char(' ')) ++i;
  return n.mid(i);
}

void TFormEdInitOst::FormShowOwn() {
  FormShow();
  StGEdit->SetCells(1, 0, QStringLiteral("Код"));
  StGEdit->SetCells(2, 0, QStringLiteral("       Наименование"));
  StGEdit->SetCells(3, 0, QStringLiteral("Долг клиента"));
  StGEdit->SetCells(4, 0, QStringLiteral("Аванс от клиента"));
  // The mode prefixes are stripped first because the title is reused at each showing and would
  // otherwise collect them.
  setWindowTitle(ModeCaption(windowTitle().remove(QStringLiteral("(SQL) ")).remove(QStringLiteral("(Облако) "))));
}

void TFormEdInitOst::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);  // the base's own first load is replaced
  if (!shown_ || isVisible()) FormShowOwn();
  shown_ = true;
}

}  // namespace lmw

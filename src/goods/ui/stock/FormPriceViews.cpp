// The stock list window's build and its views: the conditions copied into
// the build, the text and grid views, the choices of accounts, suppliers,
// groups and goods, and the picked rows.
#include "goods/ui/stock/FormPrice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDebt.h"
#include "common/ui/grids/ColumnWidths.h"
#include "common/ui/windows/FormDuma.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

// Keeps one chooser for all windows of this class, created on the first call. It is empty until
// setPriceKlientChooser fills it, which is why both choice buttons test it before calling.
PriceKlientChooser& chooser() {
  static PriceKlientChooser c;
  return c;
}

}  // namespace

void setPriceKlientChooser(PriceKlientChooser c) { chooser() = std::move(c); }

// Copies the state of the controls into core.conds, the only conditions the build gets from here.
// BuildPrice calls it first, so later edits in the window count only from the next build.
void TFormPrice::SyncConds() {
  TPriceConds& c = core.conds;
  // Boxes are matched by name, and a name without a branch is passed over silently. A new check
  // box needs its own branch here to reach the build.
  for (auto it = Boxes.cbegin(); it != Boxes.cend(); ++it) {
    const bool v = it.value()->isChecked();
    const QString& n = it.key();
    if (n == "CheckBoxMD") c.CheckBoxMD = v;
    else if (n == "CheckBoxSortCode") c.CheckBoxSortCode = v;
    else if (n == "CheckBoxProcN") c.CheckBoxProcN = v;
    else if (n == "CheckBoxProcSale") c.CheckBoxProcSale = v;
    else if (n == "CBoxSize") c.CBoxSize = v;
    else if (n == "CBoxPrim") c.CBoxPrim = v;
    else if (n == "CBoxName5") c.CBoxName5 = v;
    else if (n == "CBoxSortName5") c.CBoxSortName5 = v;
    else if (n == "CBoxDopCen") c.CBoxDopCen = v;
    else if (n == "CBoxName6") c.CBoxName6 = v;
    else if (n == "CBoxName7") c.CBoxName7 = v;
    else if (n == "CheckBoxFacet") c.CheckBoxFacet = v;
    else if (n == "CBoxSizeColor") c.CBoxSizeColor = v;
    else if (n == "CBoxLastPr") c.CBoxLastPr = v;
    else if (n == "CBoxNDS") c.CBoxNDS = v;
    else if (n == "CBoxDopProc") c.CBoxDopProc = v;
    else if (n == "CBoxMinOstZ") c.CBoxMinOstZ = v;
    else if (n == "CBoxMinOst") c.CBoxMinOst = v;
    else if (n == "CheckBoxSortPst") c.CheckBoxSortPst = v;
    else if (n == "CBoxTovOrg") c.CBoxTovOrg = v;
    else if (n == "CBoxTovOrgPrh") c.CBoxTovOrgPrh = v;
    else if (n == "CBoxDKDM") c.CBoxDKDM = v;
    else if (n == "CBoxOnlyDKDM") c.CBoxOnlyDKDM = v;
    else if (n == "CBoxSaleGr") c.CBoxSaleGr = v;
    else if (n == "CBoxSpecSort") c.CBoxSpecSort = v;
    else if (n == "CBoxDat") c.CBoxDat = v;
    else if (n == "CheckBoxSelGT") c.CheckBoxSelGT = v;
    else if (n == "CheckBoxNotSelGT") c.CheckBoxNotSelGT = v;
  }
  c.ComBoxDC = ComBoxDC->currentText();
  c.EdDopProc = edit("EdDopProc")->text();
  c.RGRound = RGRound->checkedId();
  c.EdCharCount = edit("EdCharCount")->text();
  c.ComBoxDopWork = ComBoxDopWork->currentIndex();
  c.ComBoxDopWorkText = ComBoxDopWork->currentText();
  c.EdKMin = edit("EdKMin")->text();
  c.EdKMax = edit("EdKMax")->text();
  c.EdSumMin = edit("EdSumMin")->text();
  c.EdSumMax = edit("EdSumMax")->text();
  c.EdProcMin = edit("EdProcMin")->text();
  c.EdProcMax = edit("EdProcMax")->text();
  // checkedId gives -1 when no button is checked; this field turns that into 0, while RGRound
  // above passes the -1 through.
  c.RGVal = std::max(0, RGVal->checkedId());
  c.EdProcReal = edit("EdProcReal")->text();
  c.MEDat = MEDat->text();
  c.ComBoxSort = ComBoxSort->currentIndex();
  // Both lists are emptied first because the loops only append; without this every build would add
  // the same group numbers again.
  c.CLBoxGr.clear();
  c.CLBoxNotGr.clear();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) c.CLBoxGr.push_back(CLBoxGr->item(i)->data(Qt::UserRole).toInt());
  for (int i = 0; i < CLBoxNotGr->count(); ++i)
    if (CLBoxNotGr->item(i)->checkState() == Qt::Checked)
      c.CLBoxNotGr.push_back(CLBoxNotGr->item(i)->data(Qt::UserRole).toInt());
}

// The memo is cleared before the file is opened, so a report that can't be read shows as empty
// text and not as the previous one.
void TFormPrice::loadMemo(QPlainTextEdit* memo, const QString& path) {
  memo->clear();
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    QString t = cp::fromCp1251(f.readAll());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops the one line end that closes the file, so "a", "b" and their CR LFs load as two lines.
    // Otherwise the memo would show an empty third line and a save would write it out.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    memo->setPlainText(t);
  }
}

void TFormPrice::showGrid() {
  FlagVG = true;
  const TPriceGrid& g = core.Grid;
  // Deletes the old items, so pointers to cells must not be kept across a call. The new ones
  // belong to the table once setItem has taken them.
  StGrid->clear();
  StGrid->setRowCount(g.RowCount);
  StGrid->setColumnCount(g.ColCount);
  for (int r = 0; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) {
      auto* it = new QTableWidgetItem(g.Cells[static_cast<size_t>(r)][c]);
      if (r == 0 && g.FixedRows) it->setBackground(palette().button());
      StGrid->setItem(r, c, it);
    }
  // Widths go through GridWidths together with the column's heading; a grid without a fixed row
  // passes an empty heading.
  for (int c = 0; c < g.ColCount; ++c)
    GridWidths->Apply(c, g.FixedRows && g.RowCount > 0 ? g.Cells[0][c] : QString(), g.Widths[static_cast<size_t>(c)]);
  // Row marks in colour: "<Н>" red, or with the expiry colours "<С>" red and
  // "<П>" brown.
  const bool expiry = globals().VideoDate && globals().UseColorTime;
  // Row 0 is never coloured. In expiry mode the second test overrides the first, so a row with
  // both marks turns brown; a row with no matching mark keeps an invalid colour and is left as it
  // is.
  for (int r = 1; r < g.RowCount; ++r) {
    const QString mark = g.Cells[static_cast<size_t>(r)][0];
    QColor colour;
    if (expiry) {
      if (mark.contains(QStringLiteral("<С>"))) colour = Qt::red;
      if (mark.contains(QStringLiteral("<П>"))) colour = QColor(0xA5, 0x2A, 0x2A);
    } else if (mark.contains(QStringLiteral("<Н>"))) {
      colour = Qt::red;
    }
    if (colour.isValid())
      for (int c = 0; c < g.ColCount; ++c) StGrid->item(r, c)->setForeground(colour);
  }
}

// When the build fails, the memo and the grid keep what they showed before.
void TFormPrice::PrintPrice(bool FRef) {
  if (!BuildPrice(FRef)) return;
  loadMemo(MemoPrice, core.ReportPath());
  showGrid();
}

// Runs the core build with fresh conditions and turns its exceptions into a message and a false
// result, so callers need only test the result.
bool TFormPrice::BuildPrice(bool FRef) {
  SyncConds();
  // The progress of a build, when the window is on the screen.
  std::unique_ptr<TFormDuma> duma;
  if (isVisible()) {
    duma = std::make_unique<TFormDuma>(this);
    duma->show();
    // The callback holds a bare pointer to the progress window. Handling events between steps
    // keeps the screen painted, but it also lets other handlers run in the middle of a build.
    core.progress = [d = duma.get()](int percent) {
      d->SetGProc(percent);
      QCoreApplication::processEvents();
    };
  }
  // Clears the callback on every way out, errors included. It is declared after duma and so
  // destroyed before it; with the order swapped, core.progress would for a moment point to a
  // deleted window.
  struct ResetProgress {
    TPriceBuild& b;
    ~ResetProgress() { b.progress = nullptr; }
  } reset{core};
  try {
    core.PrintPrice(FRef);
  } catch (const PriceBuildError& e) {
    ShowMessage({QStringLiteral("Ошибка"), e.message, MsgIcon::Error});
    return false;
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return false;
  }
  return true;
}

void TFormPrice::ButtonWorkClick() {
  PrintPrice(true);
  core.InLogPrice(0);
  oldInd_ = 2;  // the page is changed after the build: no second build
  PCPrice->setCurrentWidget(SheetPrint);
}

// Does the same as ButtonWorkClick but without the InLogPrice call.
void TFormPrice::ButWork2Click() {
  PrintPrice(true);
  oldInd_ = 2;
  PCPrice->setCurrentWidget(SheetPrint);
}

void TFormPrice::PCPriceChanging(int oldIndex) { oldInd_ = oldIndex; }

// Builds only when the page left has an index below 2: going from 1 to the grid page builds, going
// from 2 to it just shows the last result. The blank page is handled on every visit and is told by
// its flag which case applies, and the selection page first builds if needed, then makes its own
// text.
void TFormPrice::PCPriceChange(int newIndex) {
  // The old index is saved before oldInd_ is overwritten, as the tests below depend on where the
  // user came from.
  const int old = oldInd_;
  oldInd_ = newIndex;
  QWidget* w = PCPrice->widget(newIndex);
  if ((w == SheetPrint || w == SheetGrid || w == SheetPrintSel) && old < 2) PrintPrice(true);
  if (w == SheetPrintBlank) PrintPriceBlank(old < 2);
  if (w == SheetPrintSel) PrintPriceBlankSel();
}

void TFormPrice::ButtonShClick() {
  if (!chooser()) return;
  KlientChoice ch;
  zm.h_set = KccSet{};
  if (!chooser()(this, 1, ch)) return;
  // Accepts -1, which stands for all accounts, up to KSMax; any other code leaves the account and
  // its label unchanged.
  if (ch.code < -1 || ch.code > globals().KSMax) return;
  zm.sh = ch.code;
  zm.h_set = ch.marked;
  // A set of marked accounts takes precedence in the label over the single code, which is stored
  // all the same.
  if (!kccSetEmpty(zm.h_set))
    LabSh->setText(QStringLiteral("Выборка"));
  else if (zm.sh == -1)
    LabSh->setText(QStringLiteral("Все"));
  else
    LabSh->setText(ch.name.left(40));
}

void TFormPrice::ButSelKlClick() {
  if (!chooser()) return;
  KlientChoice ch;
  // Codes up to 1000 are refused along with a cancelled choice, and then neither the code nor the
  // label changes.
  if (!chooser()(this, 3, ch) || ch.code <= 1000) return;
  zm.pst = ch.code;
  LabKl->setText(ch.clientsMarked ? QStringLiteral("Выборка") : ch.name);
}

// Toggles the current row. The flag in Picked, the text in the core grid and the cell on screen
// must change together, since exports read the core grid and not the table.
void TFormPrice::MenuSelClick() {
  const int r = StGrid->currentRow();
  if (r < 1 || r >= static_cast<int>(core.Grid.Picked.size())) return;
  const bool picked = core.Grid.Picked[static_cast<size_t>(r)];
  core.Grid.Picked[static_cast<size_t>(r)] = !picked;
  // Unpicking puts the row number back, padded to five places: row 7 becomes four spaces and a 7.
  const QString text = picked ? QString::asprintf("%5d", r) : QStringLiteral("Выбр.");
  core.Grid.setCell(0, r, text);
  if (StGrid->item(r, 0)) StGrid->item(r, 0)->setText(text);
}

// Mode 0 picks every row, 1 inverts each and any other value clears them. Row 0 is left out, and
// Picked must have an entry for each of the RowCount rows.
void TFormPrice::MenuSelAll(int mode) {
  for (int r = 1; r < core.Grid.RowCount; ++r) {
    const bool picked = core.Grid.Picked[static_cast<size_t>(r)];
    const bool to = mode == 0 ? true : mode == 1 ? !picked : false;
    core.Grid.Picked[static_cast<size_t>(r)] = to;
    const QString text = to ? QStringLiteral("Выбр.") : QString::asprintf("%5d", r);
    core.Grid.setCell(0, r, text);
    if (StGrid->item(r, 0)) StGrid->item(r, 0)->setText(text);
  }
}

// The actions capture the list and run while exec blocks, so both the menu on the stack and the
// list are still there.
void TFormPrice::PMenuClusterPopup(QListWidget* list) {
  QMenu m(this);
  m.addAction(QStringLiteral("Выбрать все"), this, [list, this] {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
    // Checking or clearing all groups also drops the goods codes chosen earlier in the tree.
    core.StSelModel.clear();
  });
  m.addAction(QStringLiteral("Отменить все"), this, [list, this] {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
    core.StSelModel.clear();
  });
  m.addAction(QStringLiteral("Дерево выбора"), this, [list, this] { MenuTreeClick(list); });
  m.addSeparator();
  for (int c = 1; c <= 200; ++c) {
    const auto& e = namedLists().ClusterNames[static_cast<size_t>(c - 1)];
    // Cluster numbers start at 1 and the array at 0. Clusters without a name or number, or with
    // fewer than two groups, get no menu item.
    if (e.Nom() <= 0 || e.Name().trimmed().isEmpty() || ClusterGrupCount(c) < 2) continue;
    // Only adds checks to the groups whose second user value equals the cluster number, so several
    // clusters can be picked one after another.
    m.addAction(e.Name().trimmed(), this, [list, c] {
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole + 1).toInt() == c) list->item(i)->setCheckState(Qt::Checked);
    });
  }
  m.exec(QCursor::pos());
}

void TFormPrice::SButSortClick() {
  const int k = ComBoxSort->currentIndex();
  // Only sort orders 1 to 3 have a window for arranging groups; the rest do nothing.
  if (k < 1 || k > 3) return;
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormSortGrup"), 8, QString(), this, {k}});
  if (w) w->setProperty("IndexSort", k);
  if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
  // Reset however the window was closed, since its result is not looked at.
  core.FlagLoad = false;
}

// "Дерево выбора": the group choice window tells which groups (the property
// "GroupSet", group numbers) and which goods (";"-separated codes in
// "StSelModel") were chosen.
void TFormPrice::MenuTreeClick(QListWidget* list) {
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormSelGroup"), 8, QString(), this, {}});
  if (!w) return;
  w->setProperty("FlagL3", list == CLBoxGr);
  w->setProperty("ReportCode", 2);
  // Cleared before the window opens, so cancelling also leaves no goods codes.
  core.StSelModel.clear();
  auto* d = qobject_cast<QDialog*>(w);
  if (!d || d->exec() != QDialog::Accepted) return;
  QSet<int> chosen;
  for (const QVariant& v : w->property("GroupSet").toList()) chosen.insert(v.toInt());
  // Chosen groups are added to those already checked; nothing is unchecked here.
  for (int i = 0; i < list->count(); ++i)
    if (chosen.contains(list->item(i)->data(Qt::UserRole).toInt())) list->item(i)->setCheckState(Qt::Checked);
  const QString codes = w->property("StSelModel").toString();
  // The leading separator puts a ";" before the first code as well: "12;15" is kept as ";12;15".
  if (!codes.trimmed().isEmpty()) core.StSelModel = QStringLiteral(";") + codes;
}

void TFormPrice::MenuModeClick(bool sql) {
  // One switch for the stock list, the reports and the counterparties' debts.
  if (sql && globals().IsVirtual) return;
  // The flag and the SetSqlCalc setting are changed together so that the parts using them stay in
  // the same mode.
  globals().RepSQLMode = sql;
  SetSqlCalc(sql);
}

}  // namespace lmw::goods

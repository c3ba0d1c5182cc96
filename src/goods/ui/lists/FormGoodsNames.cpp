/*
 * Two grid editors over the goods catalogue, one for alternative goods names and one for normative
 * prices. Each loads TBzElem items into the grid, keeps an edit inside the item and marks it with
 * KeySel; SaveData then writes the marked rows only. The name editor reads and writes through
 * MyDB, which is open from showEvent until an accepted close. Changing the sort order flips the
 * program-wide UseCode, which also decides whether names are shown with their code.
 */
#include "goods/ui/lists/FormGoodsNames.h"
#include "goods/GoodsDbValues.h"

#include <QCloseEvent>
#include <QStatusBar>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/AltNameGrid.h"
#include "model/goods/RecGlass.h"
#include "goods/ListBz.h"
#include "model/goods/RecGlass.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw::goods {

namespace {

// Pads the code with zeros to five digits, so 1234 gives "01234 "; a longer code is not cut.
QString codeText(const TBzElem& e) { return QString::asprintf("%05lld ", static_cast<long long>(e.b.model())); }

QString nameWithCode(const TBzElem& e) {
  const QString n = TrimStrMode(e.b.name(), 5);
  return globals().UseCode ? codeText(e) + n : n;
}

// The grid's items re-sorted as the goods lists sort (code first with UseCode).
void resort(TStGGrid* g) {
  ResortListBz(*g);
  g->GridRefresh();
}


// The cloud flag is tested first, so it wins over the SQL caption.
QString captionOf(const QString& c) {
  const Globals& g = globals();
  if (g.FlagCloud) return QStringLiteral("(Облако) ") + c;
  return SqlCaption(QStringLiteral("(SQL) "), c);
}

}  // namespace

const std::vector<GoodsNamesDef>& GoodsNamesDefs() {
  static const std::vector<GoodsNamesDef> d = {
      {"TFormEditNamePRF", u"Редактирование наименований (Почта РФ)", "tab_name_prf",
       u"                  Наименование", u"     Наименование для Почты РФ"},
      {"TFormEditNameLine", u"Редактирование наименований (Zazed)", "tab_name_line",
       u"               Наименование", u"     Наименование для Линии"},
  };
  return d;
}

TFormEditNamePRF::TFormEditNamePRF(const GoodsNamesDef& def, QWidget* parent)
    : TFormEditStandart(parent), MyDB(QString::fromLatin1(def.table)) {
  // The object name is the class name without its first letter: TFormEditNameLine gives
  // FormEditNameLine.
  setObjectName(QString::fromLatin1(def.cls).mid(1));
  setWindowTitle(captionOf(QString::fromUtf16(def.caption)));
  SetFind.reset();
  SetFind.set(1);
  BindAltNameGrid(StGEdit, [](const TBzElem& e) { return nameWithCode(e); });
  StGEdit->SetCells(1, 0, QString::fromUtf16(def.nameHeader));
  StGEdit->SetCells(2, 0, QString::fromUtf16(def.altHeader));
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    // Only the alternative name can be edited. The double click relies on FEdit from the last
    // selected cell, so it does nothing on the other columns.
    FEdit = acol == 2;
    StGEditSelectCell(acol, arow);
    showCode();
  };
  StGEdit->OnDblClick = [this] {
    if (FEdit) OpenGEdit(Item(StGEdit->SelInd()) ? Item(StGEdit->SelInd())->More().Prim : QString(), true);
  };
  MenuCopy = AddWindowAction(this, QStringLiteral("Копировать основное наименование"), QKeySequence(Qt::Key_F5));
  MenuSort = AddWindowAction(this, QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(MenuCopy, &QAction::triggered, this, [this] { MenuCopyClick(); });
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  FormCreate();
}

void TFormEditNamePRF::showEvent(QShowEvent* e) {
  // Opened before the base class handles the event, since SetData reads a name from this table for
  // each goods item.
  MyDB.Open();
  TFormEditStandart::showEvent(e);
}

void TFormEditNamePRF::closeEvent(QCloseEvent* e) {
  TFormEditStandart::closeEvent(e);
  // The base class may refuse the close. The table then has to stay open, because the window is
  // still in use and SaveData writes through it.
  if (e->isAccepted()) MyDB.Close();
}

// Builds one row per goods code from a single pass over the file. Of the records with codes 900,
// 1500 and 1500 only the second gives a row: 900 is not above the limit and the last one repeats a
// code, so the first record of a code wins.
void TFormEditNamePRF::SetData() {
  // The catalogue of the goods file, in both storage modes.
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const qint64 n = baza.count();
  std::unordered_set<int32_t> codes;
  ListBzItems items;
  for (qint64 i = 0; i < n; ++i) {
    const Baz b = baza.read(i);
    // The negated form also drops a code that is not a number, which a test for <= 1000 would let
    // through to the integer cast.
    if (!(b.model() > 1000)) continue;
    const auto code = static_cast<int32_t>(b.model());
    if (!codes.insert(code).second) continue;
    auto e = std::make_unique<TBzElem>(TBzElem::Create01(b, static_cast<int32_t>(i), 0, 0));
    e->EditMore().Prim = MyDB.Read(code).left(250);
    items.push_back(std::move(e));
  }
  SortListBz(items);
  for (auto& e : items) StGEdit->AtInsert(StGEdit->Count(), std::move(e));
}

void TFormEditNamePRF::InGrid(int acol, int arow) {
  TBzElem* e = Item(arow);
  if (acol != 2 || !e) return;
  const QString t = GEditText();
  // Leaving the editor with the text unchanged does not mark the row, so SaveData skips it.
  if (t == e->More().Prim) return;
  e->KeySel = true;
  // The kept text is filled up with underscores and cut to 250, the limit used in loading: 10
  // typed characters become 130, and 200 become 250.
  e->EditMore().Prim = (t + QString(120, QLatin1Char('_'))).left(250);
}

QString TFormEditNamePRF::StrFind(int ind) { return nameWithCode(*Item(ind)); }

void TFormEditNamePRF::MenuCopyClick() {
  TBzElem* e = StGEdit->SelAs<TBzElem>();
  if (!e || StGEdit->Count() == 0) return;
  // Takes the bare catalogue name and not nameWithCode, so the code shown under UseCode does not
  // get into the saved name.
  e->EditMore().Prim = TrimStrMode(e->b.name(), 5);
  e->KeySel = true;
  StGEdit->GridRefresh();
}

void TFormEditNamePRF::MenuSortClick() {
  // UseCode is global, so the new order outlasts this window and applies to the other goods lists
  // that sort by it.
  globals().UseCode = !globals().UseCode;
  resort(StGEdit);
  showCode();
}

void TFormEditNamePRF::showCode() {
  if (const TBzElem* e = StGEdit->Count() ? StGEdit->SelAs<TBzElem>() : nullptr)
    StatusBar->showMessage(QString::asprintf("Код товара - %lld ", static_cast<long long>(e->b.model())));
}

// A failed row does not stop the rest: every marked row is tried, and the exception comes after
// the loop with the text of the last failure. Rows written by then stay written.
void TFormEditNamePRF::SaveData() {
  QString failed;
  for (int i = 0; i < StGEdit->Count(); ++i) {
    const TBzElem* e = Item(i);
    if (e->KeySel && !MyDB.Write(static_cast<int32_t>(e->b.model()), e->More().Prim)) failed = MyDB.LastError();
  }
  if (!failed.isEmpty()) throw std::runtime_error(failed.toStdString());
}

// ---- normative prices ----

namespace {

// Whole prices are shown without decimals, others with DigCen of them: with DigCen 2, 12 stays
// "12" and 12.5 becomes "12.50", both padded on the left to nine characters.
QString priceText(double v) {
  const int d = IsWholeNumber(v) ? 0 : globals().DigCen;
  return QString::number(v, 'f', d).rightJustified(9);
}

}  // namespace

TFormEditNormCen::TFormEditNormCen(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormEditNormCen"));
  setWindowTitle(captionOf(QStringLiteral("Редактирование нормативных цен")));
  SetFind.reset();
  SetFind.set(1);
  StGEdit->SetColCount(5);
  const int widths[] = {30, 350, 100, 70, 70};
  for (int c = 0; c < 5; ++c) StGEdit->SetColWidth(c, widths[c]);
  StGEdit->SetCells(1, 0, QStringLiteral("               Наименование"));
  StGEdit->SetCells(2, 0, QStringLiteral("Дата изменения"));
  StGEdit->SetCells(3, 0, QStringLiteral("Цена"));
  StGEdit->SetCells(4, 0, QStringLiteral("Новая цена"));
  StGEdit->BindTexts<TBzElem>([](const TBzElem& e, int col, int) {
    switch (col) {
      case 0: return e.KeySel ? QStringLiteral(" > ") : QStringLiteral("   ");
      case 1: return nameWithCode(e);
      case 2:
        return e.More().InfoDat[0] == 0 ? QString()
                                 : FormatDateTimeSettings(DefaultFormatSettings().ShortDateFormat, e.More().InfoDat[0],
                                                          DefaultFormatSettings());
      case 3: return priceText(e.More().InfoCen[0]);
      // The new price stays blank until the row is edited, while column 3 goes on showing the
      // stored one.
      case 4: return e.KeySel ? priceText(e.CenSel) : QString();
      default: return QString();
    }
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    FEdit = acol == 4;
    StGEditSelectCell(acol, arow);
    if (const TBzElem* e = StGEdit->Count() ? Item(arow - StGEdit->FixedRows()) : nullptr)
      StatusBar->showMessage(QString::asprintf("Код товара - %lld ", static_cast<long long>(e->b.model())));
  };
  MenuSort = AddWindowAction(this, QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(MenuSort, &QAction::triggered, this, [this] {
    globals().UseCode = !globals().UseCode;
    resort(StGEdit);
  });
  FormCreate();
}

// Goods without a normative price stay in the list with price 0 and date 0, and the grid shows
// that date as blank. The prices are keyed by text, so the code is turned into plain digits for
// the lookup, without the zero padding used on screen.
void TFormEditNormCen::SetData() {
  ListBzItems items = LoadListBzSql();
  const std::vector<std::pair<QString, TRecNormCen>> L = LoadNormalPrices();
  std::unordered_map<QString, TRecNormCen> byCode(L.begin(), L.end());
  for (auto& e : items) {
    const auto it = byCode.find(QString::number(static_cast<qint64>(e->b.model())));
    e->EditMore().InfoCen[0] = it == byCode.end() ? 0 : it->second.Cen;
    e->EditMore().InfoDat[0] = it == byCode.end() ? 0 : it->second.Dat;
  }
  SortListBz(items);
  for (auto& e : items) StGEdit->AtInsert(StGEdit->Count(), std::move(e));
}

void TFormEditNormCen::InGrid(int acol, int arow) {
  TBzElem* e = Item(arow);
  if (acol != 4 || !e) return;
  QString t = GEditText().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  // Text that is not a number, an empty one included, falls back to the stored price. The row is
  // marked all the same, so saving writes that price again.
  e->CenSel = ok ? v : e->More().InfoCen[0];
  e->KeySel = true;
}

QString TFormEditNormCen::StrFind(int ind) { return nameWithCode(*Item(ind)); }

// Goes through the action, so the menu, the shortcut and this call share one handler.
void TFormEditNormCen::MenuSortClick() { MenuSort->trigger(); }

void TFormEditNormCen::SaveData() {
  for (int i = 0; i < StGEdit->Count(); ++i) {
    const TBzElem* e = Item(i);
    // CenSel counts as a new price only when KeySel is set, so the mark has to be tested before it
    // is used.
    if (e->KeySel) SaveNormalPrice(static_cast<int32_t>(e->b.model()), e->CenSel);
  }
}

}  // namespace lmw::goods

/*
 * Each window here passes the TFormPrh constructor a factory for its own core class, then changes
 * what the base form built: the title, the markup controls and, for the Ukrainian window, some
 * goods grid captions. The return window also adds a command that goes through its core and then
 * redraws the goods grid and the total. The registry entries create a window and, given a positive
 * document number, load that document before returning it.
 */
#include "docs/receipts/ui/FormPrhVariant.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/PrhReturn.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {
// Both variants keep the goods card's own markup and rounding.
void hideMarkup(TFormPrh* w) {
  // The label is found by its caption, so a change of that text in the base form would leave it
  // visible beside the hidden field.
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Наценка (%)")) l->hide();
  w->EdProcN->hide();
  w->CBoxRInd->hide();
}

// The core type has to travel up as a factory because the base constructor runs before the body of
// the derived one.
template <class Core>
TFormPrh::CoreMaker maker() {
  return [](const QString& name, TStGCollect* baza, TStGCollect* body) -> std::unique_ptr<TPrh> {
    return std::make_unique<Core>(name, baza, body);
  };
}

template <class Form>
void addFinding(shell::WindowRegistry& r, const char* cls) {
  r.add(QString::fromLatin1(cls), 10, [](QObject* owner, const QVariantList& args) -> QObject* {
    auto* w = new Form(qobject_cast<QWidget*>(owner));
    // An absent, non-numeric or non-positive first argument opens the window without a document.
    if (!args.isEmpty() && args.front().toInt() > 0) {
      w->Prh().Find(3, args.front().toInt());
      w->RefreshGrids();
    }
    return w;
  });
}
}  // namespace

// A derived window may supply its own core through makeCore, as TFormPrh08 does; an empty maker
// falls back to TPrh07.
TFormPrh07::TFormPrh07(QWidget* parent, const CoreMaker& makeCore)
    : TFormPrh(parent, QString(), makeCore ? makeCore : maker<TPrh07>()) {
  setWindowTitle(QStringLiteral("07 Приходные накладные"));
  hideMarkup(this);
}

TFormPrhUkr::TFormPrhUkr(QWidget* parent) : TFormPrh(parent, QString(), maker<TPrhUkr>()) {
  setWindowTitle(QStringLiteral("(Укр.) Приходные накладные "));
  hideMarkup(this);
  // Column 15 is written below, so the grid needs at least 16 columns.
  if (StGBaza->ColCount() > 15) {
    StGBaza->SetCells(14, 0, QStringLiteral("Цена"));
    StGBaza->SetCells(14, 1, QStringLiteral("гривны"));
    StGBaza->SetCells(15, 0, QStringLiteral("Коэф."));
    StGBaza->SetCells(15, 1, QString());
  }
}

TFormPrh08::TFormPrh08(QWidget* parent) : TFormPrh07(parent, maker<TPrh08>()) {
  setWindowTitle(QStringLiteral("Накладные на возврат поставщику"));
  MenuSelectSt = new QAction(QStringLiteral("Выбрать все в текущей строке"), this);
  MenuSelectSt->setObjectName(QStringLiteral("MenuSelectSt"));
  MenuSelectSt->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
  // The shortcut works only while the goods grid or a child of it has the focus, so Ctrl+A in the
  // other fields still selects their text.
  MenuSelectSt->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  StGBaza->addAction(MenuSelectSt);
  connect(MenuSelectSt, &QAction::triggered, this, [this] {
    if (!Prh().FEdit) return;
    Prh08().MenuSelectStClick(StGBaza->SelInd());
    StGBaza->GridRefresh();
    LabSum->setText(Prh().Texts.LabSum);
  });
}

// The cast is unchecked and holds because the constructor passes maker<TPrh08>; a different core
// there would break it.
TPrh08& TFormPrh08::Prh08() const { return static_cast<TPrh08&>(Prh()); }

void registerPrhVariantWindows(shell::WindowRegistry& r) {
  addFinding<TFormPrh07>(r, "TFormPrh07");
  addFinding<TFormPrhUkr>(r, "TFormPrhUkr");
  addFinding<TFormPrh08>(r, "TFormPrh08");
}

}  // namespace lmw

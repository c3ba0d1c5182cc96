/*
 * Builds the invoice window of variant 07 over a TNakl07 core: extra header fields, a sum line,
 * its own grid titles, menus and printing. Handlers pass the user's input to the core and then
 * show what the core left in Texts07, or return the focus to a refused field. ShowHeader and
 * ApplyButtonStatus do the same for the whole header, and skip the variant's part until Panel7
 * exists. The end of the code registers the invoice variants, so that they can be opened by class
 * name, optionally on a stored invoice.
 */
#include "docs/invoices/ui/FormNakl07.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/NaklFillSel.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/invoices/ui/FormNakl00.h"
#include "docs/invoices/ui/FormNaklOpt.h"
#include "docs/invoices/ui/NaklFillTSel.h"
#include "docs/ui/ShowErrors.h"
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {
std::unique_ptr<TNakl> make07(const QString& name, TStGCollect* baza, TStGCollect* body) {
  return std::make_unique<TNakl07>(name, baza, body);
}
}  // namespace

// Delegates to the constructor below, which a further variant can call with a factory for its own
// core.
TFormNakl07::TFormNakl07(QWidget* parent, const QString& name) : TFormNakl07(parent, name, make07) {}

// The core made by makeCore is used as a TNakl07 throughout, so the factory must return that class
// or one derived from it.
TFormNakl07::TFormNakl07(QWidget* parent, const QString& name, const CoreFactory& makeCore)
    : TFormNakl(parent, name, makeCore) {
  setWindowTitle(QStringLiteral("07 Расходная накладная"));
  TNakl07& nk = Nakl07();
  // Header page.
  Panel7 = new QWidget(ZagSheet);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  auto* p7 = new QGridLayout(Panel7);
  auto edit = [this](const char* n) { return NamedEdit(Panel7, n); };
  EdDayNom = edit("EdDayNom");
  EdDay = edit("EdDay");
  EdDN1 = edit("EdDN1");
  EdDN2 = edit("EdDN2");
  CBoxNal = new QCheckBox(QStringLiteral("Наличный расчет"), Panel7);
  CBoxNal->setObjectName(QStringLiteral("CBoxNal"));
  ButDolg = new QPushButton(QStringLiteral("Долг"), Panel7);
  ButDolg->setObjectName(QStringLiteral("ButDolg"));
  LabDolg = new QLabel(QStringLiteral("*****"), Panel7);
  LabDolg->setObjectName(QStringLiteral("LabDolg"));
  p7->addWidget(new QLabel(QStringLiteral("Дневной номер"), Panel7), 0, 0);
  p7->addWidget(EdDayNom, 0, 1);
  p7->addWidget(CBoxNal, 0, 2);
  LabDay = new QLabel(QStringLiteral("Срок оплаты (дн.) "), Panel7);
  LabDay->setObjectName(QStringLiteral("LabDay"));
  p7->addWidget(LabDay, 1, 0);
  p7->addWidget(EdDay, 1, 1);
  p7->addWidget(new QLabel(QStringLiteral("Номер счет-фактуры"), Panel7), 2, 0);
  p7->addWidget(EdDN1, 2, 1);
  p7->addWidget(new QLabel(QStringLiteral("Номер ПКО"), Panel7), 3, 0);
  p7->addWidget(EdDN2, 3, 1);
  p7->addWidget(ButDolg, 4, 0);
  p7->addWidget(LabDolg, 4, 1);
  ZagGrid->addWidget(Panel7, ZagGrid->rowCount(), 0, 1, 4);
  // Goods page.
  auto* panel9 = new QHBoxLayout;
  LabSum = new QLabel(BazaSheet);
  LabSum->setObjectName(QStringLiteral("LabSum"));
  ButPlus10 = new QPushButton(QStringLiteral("+ 10 %"), BazaSheet);
  ButPlus10->setObjectName(QStringLiteral("ButPlus10"));
  panel9->addWidget(new QLabel(QStringLiteral("Сумма накладной"), BazaSheet));
  panel9->addWidget(LabSum);
  panel9->addWidget(ButPlus10);
  panel9->addStretch(1);
  BazaLayout->addLayout(panel9);

  // When CBoxNalClick returns true, the user is led straight to the payment term, filled in from
  // the core. Otherwise the core's EdDayEnabled decides whether the field can be edited.
  connect(CBoxNal, &QCheckBox::clicked, this, [this](bool on) {
    if (Nakl07().CBoxNalClick(on)) {
      EdDay->setEnabled(true);
      EdDay->setText(Nakl07().Texts07.EdDay);
      EdDay->setFocus();
    } else {
      EdDay->setEnabled(Nakl07().Texts07.EdDayEnabled);
    }
  });
  connect(EdDay, &QLineEdit::editingFinished, this, [this] {
    if (!Nakl07().EdDayExit(EdDay->text())) EdDay->setFocus();
  });
  // Leaving the date passes the core the payment term from EdDay; the date text itself is not
  // handed over here.
  connect(MaskEditData, &QLineEdit::editingFinished, this, [this] { Nakl07().MaskEditDataExit(EdDay->text()); });
  // The number tells EdNumExit which field was left: leaving EdDN1 calls EdNumExit(1, text), and a
  // false result puts the focus back into EdDN1.
  const std::pair<QLineEdit*, int> numbers[] = {{EdDayNom, 0}, {EdDN1, 1}, {EdDN2, 2}};
  // The captures e = e and which = which make plain copies, since C++17 does not allow a lambda to
  // capture structured bindings directly.
  for (const auto& [e, which] : numbers)
    connect(e, &QLineEdit::editingFinished, this, [this, e = e, which = which] {
      if (!Nakl07().EdNumExit(which, e->text())) e->setFocus();
    });
  // The label is read from the core after the call has finished; repaint() draws it at once
  // instead of waiting for the event loop.
  connect(ButDolg, &QPushButton::clicked, this, [this] {
    ShowErrorsOf([this] { Nakl07().ButDolgClick(); });
    LabDolg->setText(Nakl07().Texts07.LabDolg);
    LabDolg->repaint();
  });
  connect(ButPlus10, &QPushButton::clicked, this, [this] { Nakl07().ButPlus10Click(); });

  // Column titles of the variant.
  const QStringList body = {QString(),           QStringLiteral("Наименование"), QStringLiteral("Количество"),
                            QStringLiteral("Цена"), QStringLiteral("Сумма"),        QStringLiteral("тЖ20"),
                            QStringLiteral("тП20"), QStringLiteral("тП30")};
  for (int c = 0; c < body.size(); ++c) StGBody->SetCells(c, 0, body[c]);
  // Columns 5 to 7 get titles above but are not shown.
  for (int c = 5; c <= 7; ++c) StGBody->setColumnHidden(c, true);
  const QStringList baza0 = {QString(),
                             QStringLiteral("Наименование"),
                             QStringLiteral("МП"),
                             QStringLiteral("Кол-во"),
                             QStringLiteral("МП"),
                             QStringLiteral("Цена"),
                             QStringLiteral("Кол-во МП"),
                             QStringLiteral("Кол-во"),
                             QStringLiteral("Цена"),
                             QString()};
  // The heading takes two rows that read downwards: column 5 is "Цена" over "остатка", column 7 is
  // "Кол-во" over "выбранно". Both lists must keep one entry per column, 0 to 9, or the halves no
  // longer match.
  const QStringList baza1 = {QString(), QString(), QString(), QStringLiteral("остаток"), QStringLiteral("остаток"),
                             QStringLiteral("остатка"), QStringLiteral("выбранно"), QStringLiteral("выбранно"),
                             QString(), QString()};
  for (int c = 0; c < StGBaza->ColCount(); ++c) {
    // Columns 10 to 12 of the plain invoice (containers chosen, history)
    // have no place here: the history is column 9.
    StGBaza->setColumnHidden(c, c >= 10 && c <= 12);
    // Columns past the end of the title lists get blank titles, which clears whatever the base
    // form wrote there.
    StGBaza->SetCells(c, 0, c < baza0.size() ? baza0[c] : QString());
    StGBaza->SetCells(c, 1, c < baza1.size() ? baza1[c] : QString());
  }
  // The "+" key jumps between the name and the quantity columns.
  auto baseKey = StGBaza->OnKeyPress;
  // From column 1 the key goes to 6, and from 6 or 7 back to 1. In other columns "+" is passed on,
  // like every other key, to the handler saved before this one replaced it; that handler may be
  // empty.
  StGBaza->OnKeyPress = [this, baseKey](QChar ch) {
    if (ch == QLatin1Char('+')) {
      const int c = StGBaza->Col();
      if (c == 1) {
        StGBaza->SetCol(6);
        return true;
      }
      if (c == 6 || c == 7) {
        StGBaza->SetCol(1);
        return true;
      }
    }
    return baseKey ? baseKey(ch) : false;
  };
  // Menus: a line by goods code on both pages, a line deleted with a question.
  MenuInsStBody = PMSale->addAction(QStringLiteral("Добавить строку в накладную"));
  MenuInsStBody->setObjectName(QStringLiteral("MenuInsStBody"));
  MenuInsSt = PMCen->addAction(QStringLiteral("Добавить строку в накладную"));
  MenuInsSt->setObjectName(QStringLiteral("MenuInsSt"));
  MenuDelSt = PMCen->addAction(QStringLiteral("Удалить строку"));
  MenuDelSt->setObjectName(QStringLiteral("MenuDelSt"));
  // The flag selects the core call: false for the invoice body menu, true for the goods list menu.
  connect(MenuInsStBody, &QAction::triggered, this, [this] { MenuInsClick(false); });
  connect(MenuInsSt, &QAction::triggered, this, [this] { MenuInsClick(true); });
  // Nakl07().StGBody() is the core's collection, while the form's StGBody is the grid showing it.
  // The grid and the status bar are refreshed only if the core reports a deletion.
  connect(MenuDelSt, &QAction::triggered, this, [this] {
    if (Nakl07().MenuDelStClick(Nakl07().StGBody().SelInd())) {
      StGBody->GridRefresh();
      StatusPanel1->setText(Nakl07().StatusBarText());
    }
  });
  // Discounts of the selected goods need the purchase-price right.
  connect(PMSale, &QMenu::aboutToShow, this, [this] {
    // Right 32 is looked up only when FlagVideoS is set; without the flag the discount items are
    // left as they are.
    const bool r32 = !globals().FlagVideoS || operList().IsDopRight(32, false);
    // The items are found by their text, so renaming them elsewhere would break this check. It can
    // hide an item but not bring back one that is already hidden.
    for (QAction* a : PMSale->actions())
      if (a->text() == QStringLiteral("Скидка/наценка выбранных товаров") ||
          a->text() == QStringLiteral("Скидка/наценка в текущей строке"))
        a->setVisible(a->isVisible() && r32);
  });
  // The print button and the three-column item print the variant's layouts.
  disconnect(BitBtnPrinter, &QPushButton::clicked, nullptr, nullptr);
  // The disconnect before this drops all earlier click handlers of the button; otherwise they
  // would run as well and the invoice could be printed twice.
  connect(BitBtnPrinter, &QPushButton::clicked, this, [this] { ShowErrorsOf([this] { Nakl07().BitBtnPrinterClick(); }); });
  // The item is found by object name and left out if the menu has none.
  if (auto* g3 = findChild<QAction*>(QStringLiteral("MenuG3"))) {
    disconnect(g3, &QAction::triggered, nullptr, nullptr);
    connect(g3, &QAction::triggered, this, [this] { ShowErrorsOf([this] { Nakl07().PrintToPrinter(); }); });
  }
  // A new invoice starts at the one-time client's name.
  connect(BitBtnNew, &QPushButton::clicked, this, [this] {
    // This handler is added to those already connected to the button and runs after them.
    // isVisible() is also false while a parent of the field is hidden.
    if (Ed1001->isEnabled() && Ed1001->isVisible()) Ed1001->setFocus();
  });
  // The core calls this back, so the grids are refreshed before the invoice body page comes to the
  // front.
  nk.onCarryOver = [this] {
    RefreshGrids();
    PCDoc->setCurrentWidget(BodySheet);
  };
  ShowHeader();
  ApplyButtonStatus(nk.FEdit ? 1 : 0);
}

// Does nothing unless the invoice is being edited. The user picks goods in a modal dialog, and the
// line then goes in through SetSelectT (lines is true) or SetSelectTB; only the first also updates
// the status bar here.
void TFormNakl07::MenuInsClick(bool lines) {
  TNakl07& nk = Nakl07();
  if (!nk.FEdit) return;
  TFormTSel w(nk.StGBaza(), this);
  // The dialog lives on the stack, so Qt must not delete it on close.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.SelectInfoT = [&nk](double code) { return nk.SelectInfoT(code); };
  if (w.ShowModal() != QDialog::Accepted) return;
  // The choice comes from the shared goods card buffer, not from the dialog object. A negative
  // model means that no goods were chosen, and the invoice stays unchanged.
  const TGoodsCardBuf& g = goodsCardBuf();
  if (g.b.model() < 0) return;
  if (lines) {
    nk.SetSelectT(g.b.tvUID(), g.Kol, g.b.model());
    StatusPanel1->setText(nk.StatusBarText());
  } else {
    nk.SetSelectTB(g.b.tvUID(), g.Kol, g.b.model());
  }
  RefreshGrids();
}

void TFormNakl07::ApplyButtonStatus(int status) {
  TFormNakl::ApplyButtonStatus(status);
  if (!Panel7) return;
  const TNakl07Texts& t = Nakl07().Texts07;
  EnableHeaderControls(status, {EdDayNom, CBoxNal, ButDolg}, t.HeaderEnabled);
  // The payment term has its own flag: with HeaderEnabled true and EdDayEnabled false, the other
  // controls are passed true and EdDay false. EdDN1 and EdDN2 are not switched here.
  EnableHeaderControls(status, {EdDay}, t.EdDayEnabled);
}

// The values come from Texts07, so a core change to the header becomes visible only when this runs
// or a handler copies the field itself.
void TFormNakl07::ShowHeader() {
  TFormNakl::ShowHeader();
  if (!Panel7) return;
  const TNakl07Texts& t = Nakl07().Texts07;
  EdDayNom->setText(t.EdDayNom);
  CBoxNal->setChecked(t.CBoxNal);
  EdDay->setText(t.EdDay);
  EdDN1->setText(t.EdDN1);
  EdDN2->setText(t.EdDN2);
  LabDolg->setText(t.LabDolg);
  LabSum->setText(t.LabSum);
}

// Coming to the header page puts the cursor into Ed1001, but only if the field can take input. The
// base runs first, so its own page handling cannot take the focus away afterwards.
void TFormNakl07::PageEntered(int page) {
  TFormNakl::PageEntered(page);
  if (PCDoc->widget(page) == ZagSheet && Ed1001->isEnabled() && Ed1001->isVisible()) Ed1001->setFocus();
}

namespace {
// The journals open a stored invoice with the arguments (3, number).
template <class W>
QObject* makeVariant(QObject* owner, const QVariantList& args) {
  // An owner that is not a widget gives a null parent, and the window is then created without one.
  auto* w = new W(qobject_cast<QWidget*>(owner));
  // With (3, 125) the window opens on invoice 125. With (3, 0), another first value or a different
  // number of arguments it stays as the constructor left it.
  if (args.size() == 2 && args[0].toInt() == 3 && args[1].toInt() > 0) {
    w->Nakl().Find(3, args[1].toInt());
    w->RefreshGrids();
  }
  return w;
}
}  // namespace

// Each name must match the className of the window requests. A class added here needs a
// constructor callable with just a parent, as well as Nakl() and RefreshGrids(), because
// makeVariant uses them.
void registerNaklVariantWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormNakl07"), 7, makeVariant<TFormNakl07>);
  r.add(QStringLiteral("TFormNakl00"), 7, makeVariant<TFormNakl00>);
  r.add(QStringLiteral("TFormNaklOpt"), 7, makeVariant<TFormNaklOpt>);
}

}  // namespace lmw

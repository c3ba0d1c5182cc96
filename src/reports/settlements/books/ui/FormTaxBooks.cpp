/*
 * Puts the purchase and sales ledgers on the screen and makes these and the related report windows
 * known to the registry. A constructor builds the conditions page, calls FormCreate and then sets
 * the starting values again, so a ledger opens with the same conditions apart from the row count,
 * which BookStCountText supplies. Work copies the controls into Core, runs it under RunBook and
 * hands the print file and the grid to ShowSettleViews. The registry gets a factory for each
 * window, which makes it when asked.
 */
#include "reports/settlements/books/ui/FormTaxBooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/ui/BookUi.h"
#include "reports/settlements/books/ui/FormFirmBooks.h"
#include "reports/settlements/results/ui/FormFirmResults.h"
#include "reports/settlements/ui/SettleUi.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

QCheckBox* check(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& caption) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(QLatin1String(name));
  lay->addWidget(b);
  return b;
}

// Returns the layout inside the new box, not the one the box was added to: what goes into it
// appears within the frame. Check boxes made with the page as parent are moved under the group box
// by Qt when they are added to this layout.
QVBoxLayout* group(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& caption) {
  auto* g = new QGroupBox(caption, parent);
  g->setObjectName(QLatin1String(name));
  lay->addWidget(g);
  return new QVBoxLayout(g);
}

}  // namespace

TFormRepBookPok::TFormRepBookPok(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepBookPok"));
  setWindowTitle(QStringLiteral("Книга покупок"));
  PrintFN = QStringLiteral("book_pok-FormRepBookPok.txt");
  QWidget* p = SheetOptions;
  EdBegin = BookNumberEdit(p, OptionsBox, "EdBegin", QStringLiteral("Номер первой строки"), QStringLiteral("1"));
  // Made empty on purpose of order: the text comes from BookStCountText below, after FormCreate.
  EdCount = BookNumberEdit(p, OptionsBox, "EdCount", QStringLiteral("Кол-во строк на странице"), QString());
  CLBoxTD = BookTypeList(p, OptionsBox, "CLBoxTD", QStringLiteral("Только выбранные типы док-тов"),
                         namedLists().ProvNames);
  QVBoxLayout* g2 = group(p, OptionsBox, "GroupBox2", QString());
  CBoxComNDS = check(p, g2, "CBoxComNDS", QStringLiteral("Использовать общий НДС"));
  CBoxUseBuh = check(p, g2, "CBoxUseBuh", QStringLiteral("Бух.цены вместо закупочных"));
  CBoxUsePrNDS = check(p, g2, "CBoxUsePrNDS", QStringLiteral("Использовать НДС прихода"));
  CBoxZero = check(p, g2, "CBoxZero", QStringLiteral("Показывать нулевые строки"));
  ComBoxOrg = BookOrgCombo(p, OptionsBox);
  FormCreate();
  // Nothing of the ledger's own conditions is kept between openings.
  EdBegin->setText(QStringLiteral("1"));
  EdCount->setText(BookStCountText());
  for (QCheckBox* b : {CBoxComNDS, CBoxUseBuh, CBoxUsePrNDS, CBoxZero}) b->setChecked(false);
  // The box is built and unchecked in any case and only hidden when the flag is off, so Work can
  // read it without a null test and gets false.
  CBoxUseBuh->setVisible(globals().FlagUseMaxSale);
  setWindowTitle(ModeCaption(windowTitle()));
}

// Refills the conditions of Core from the controls before the run, so nothing set for an earlier
// run is left in them.
void TFormRepBookPok::Work() {
  TBookPok& c = Core;
  c.ComponentName = objectName();
  c.EdBegin = EdBegin->text();
  c.EdCount = EdCount->text();
  c.CheckedTypes = BookChecked(CLBoxTD);
  c.CBoxComNDS = CBoxComNDS->isChecked();
  c.CBoxUseBuh = CBoxUseBuh->isChecked();
  c.CBoxUsePrNDS = CBoxUsePrNDS->isChecked();
  c.CBoxZero = CBoxZero->isChecked();
  // The combo keeps the client code as item data. The entry "(все)" carries 1000, the same value
  // OrgObject starts with.
  c.OrgObject = ComBoxOrg->currentData().toInt();
  c.progress = SettleProgress(this);
  // This Work returns nothing, so a refused page size shows itself only as an exception; it passes
  // through RunBook and the views are not renewed.
  RunBook(EdCount, [&] { c.Work(); });
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

TFormRepBookProd::TFormRepBookProd(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepBookProd"));
  setWindowTitle(QStringLiteral("Книга продаж"));
  PrintFN = QStringLiteral("book_pro-FormRepBookProd.txt");
  QWidget* p = SheetOptions;
  EdCount = BookNumberEdit(p, OptionsBox, "EdCount", QStringLiteral("Кол-во строк на странице"), QString());
  CLBoxTD = BookTypeList(p, OptionsBox, "CLBoxTD", QStringLiteral("Только выбранные типы док-тов"),
                         namedLists().ProvNames);
  QVBoxLayout* g2 = group(p, OptionsBox, "GroupBox2", QString());
  CBoxEnum = check(p, g2, "CBoxEnum", QStringLiteral("Номера по порядку "));
  // Unlike the row count, this edit has a reset text: if it is left empty or with letters in it,
  // it goes back to 1 and does not hold the focus.
  EdFirst = BookNumberEdit(p, g2, "EdFirst", QString(), QStringLiteral("1"), QStringLiteral("1"));
  CBoxDA = check(p, g2, "CBoxDA", QStringLiteral("Использовать даты оплаты"));
  CBoxComNDS = check(p, g2, "CBoxComNDS", QStringLiteral("Использовать общий НДС"));
  CBoxNotDA = check(p, g2, "CBoxNotDA", QStringLiteral("Не показывать даты оплаты"));
  CBoxZero = check(p, g2, "CBoxZero", QStringLiteral("Показывать нулевые строки"));
  CBoxRealNum = check(p, g2, "CBoxRealNum", QStringLiteral("Основные номера накладных"));
  ComBoxOrg = BookOrgCombo(p, OptionsBox);
  QVBoxLayout* g3 = group(p, OptionsBox, "GroupBox3", QString());
  CBoxUseMove = check(p, g3, "CBoxUseMove",
                      QStringLiteral("Использовать бух.цены и клиента \"Перемещение\" для выбранного типа "));
  ComBoxMove = new QComboBox(p);
  ComBoxMove->setObjectName(QStringLiteral("ComBoxMove"));
  // Entries whose Nom is zero or negative are not offered. The item data is Kod, and that is the
  // number Work passes on as MoveType.
  for (const TGrupName& e : namedLists().ProvNames)
    if (e.Nom() > 0) ComBoxMove->addItem(e.Name(), int(e.Kod()));
  g3->addWidget(ComBoxMove);
  FormCreate();
  EdCount->setText(BookStCountText());
  EdFirst->setText(QStringLiteral("1"));
  for (QCheckBox* b : {CBoxEnum, CBoxDA, CBoxComNDS, CBoxNotDA, CBoxZero, CBoxRealNum, CBoxUseMove})
    b->setChecked(false);
  // With entries present the first one is selected; an empty list gets index -1, which Work hands
  // over as MoveType -1, no type.
  ComBoxMove->setCurrentIndex(ComBoxMove->count() > 0 ? 0 : -1);
  connect(CBoxEnum, &QCheckBox::toggled, this, [this] { CBoxEnumClick(); });
  // The box was unchecked before the connection was made, so no signal has set the edit's state
  // yet; this direct call disables EdFirst at the start.
  CBoxEnumClick();
  setWindowTitle(ModeCaption(windowTitle()));
}

// Only typing is blocked: Work hands the text of EdFirst to Core even while the edit is disabled.
void TFormRepBookProd::CBoxEnumClick() { EdFirst->setEnabled(CBoxEnum->isChecked()); }

void TFormRepBookProd::Work() {
  TBookProd& c = Core;
  c.ComponentName = objectName();
  c.EdCount = EdCount->text();
  c.EdFirst = EdFirst->text();
  c.CheckedTypes = BookChecked(CLBoxTD);
  c.CBoxEnum = CBoxEnum->isChecked();
  c.CBoxDA = CBoxDA->isChecked();
  c.CBoxComNDS = CBoxComNDS->isChecked();
  c.CBoxNotDA = CBoxNotDA->isChecked();
  c.CBoxZero = CBoxZero->isChecked();
  c.CBoxRealNum = CBoxRealNum->isChecked();
  c.CBoxUseMove = CBoxUseMove->isChecked();
  // The index is tested because an empty combo has no current data, and toInt would turn that into
  // 0 instead of the -1 that stands for no type.
  c.MoveType = ComBoxMove->currentIndex() >= 0 ? ComBoxMove->currentData().toInt() : -1;
  c.OrgObject = ComBoxOrg->currentData().toInt();
  c.progress = SettleProgress(this);
  RunBook(EdCount, [&] { c.Work(); });
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

// The owner arrives as a QObject. If it is not a widget, qobject_cast gives null and the window is
// made without a parent. The argument list is ignored by all these factories.
void registerTaxBookWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepBookPok"), 22, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBookPok(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepBookProd"), 22, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBookProd(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepBuhOb"), 21, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBuhOb(qobject_cast<QWidget*>(owner));
  });
  // Only the parent is passed, so the default kind Goods applies; the other two kinds have classes
  // and entries of their own below.
  r.add(QStringLiteral("TFormRepBookPM"), 22, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBookPM(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepBookENVD"), 22, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBookENVD(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepBookOpt"), 22, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBookOpt(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormRepBookMoneyPM"), 22, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepBookMoneyPM(qobject_cast<QWidget*>(owner));
  });
  // Lambdas without captures convert to plain function pointers, which lets one table hold the
  // makers of six unrelated window classes.
  const std::pair<const char*, QObject* (*)(QWidget*)> results[] = {
      {"TFormRepSaleBook", [](QWidget* o) -> QObject* { return new TFormRepSaleBook(o); }},
      {"TFormRepBalans2", [](QWidget* o) -> QObject* { return new TFormRepBalans2(o); }},
      {"TFormRepBalans3", [](QWidget* o) -> QObject* { return new TFormRepBalans3(o); }},
      {"TFormRepBalans4", [](QWidget* o) -> QObject* { return new TFormRepBalans4(o); }},
      {"TFormRepZatrat", [](QWidget* o) -> QObject* { return new TFormRepZatrat(o); }},
      {"TFormRepPlus", [](QWidget* o) -> QObject* { return new TFormRepPlus(o); }}};
  // The factory keeps its own copy of the pointer, as the table is gone once this function
  // returns.
  for (const auto& [name, make] : results)
    r.add(QString::fromLatin1(name), 22, [make](QObject* owner, const QVariantList&) -> QObject* {
      return make(qobject_cast<QWidget*>(owner));
    });
}

}  // namespace lmw::reports

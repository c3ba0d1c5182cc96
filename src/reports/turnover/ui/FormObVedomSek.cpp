/*
 * Builds the windows of the turnover statements on the plain sheet, supplies the helpers that
 * other statement windows also use for their conditions pages, and registers the window classes by
 * name. Each constructor creates its core, adds or hides controls and calls finishCreate last.
 * take() then carries the conditions into the core, the inherited ones first. Registration ends by
 * handing the same registry to registerDisposalWindows.
 */
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRWB.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "reports/turnover/ui/FormObVedomDC.h"
#include "reports/turnover/ui/FormObVedomDop.h"
#include "reports/turnover/ui/FormRepObSum.h"
#include "reports/turnover/ui/FormRepObVedomGr.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

// The parent owns the box, so callers may keep the bare pointer. Controls appear on the page in
// the order of the calls, and the name serves to find the box later.
QCheckBox* ObAddBox(QWidget* parent, QVBoxLayout* box, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(QString::fromLatin1(name));
  box->addWidget(c);
  return c;
}

// A section edit loses a text that is no whole number when it is left.
QLineEdit* ObAddSectionEdit(QWidget* parent, QVBoxLayout* box, const char* name, const QString& caption,
                          QLabel** label) {
  auto* l = new QLabel(caption, parent);
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  box->addWidget(l);
  box->addWidget(e);
  // The label pointer is optional: TFormRVed01 leaves it out, and the label still belongs to the
  // parent.
  if (label) *label = l;
  // The edit is also the context of the connection, which therefore ends with it, and the captured
  // pointer cannot outlive the edit.
  QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
    bool ok = false;
    // Only the success flag matters here. " 12 " passes because of the trimming; "3.5", a lone
    // space and 3000000000, which does not fit an int, are all cleared.
    e->text().trimmed().toInt(&ok);
    if (!ok && !e->text().isEmpty()) e->clear();
  });
  return e;
}

// The windows call this before finishCreate, so the flag is already off when creation is
// completed.
void ObHideGridPage(TFormRepObVedom* w) {
  w->GridPage = false;
  const int i = w->PCReport->indexOf(w->SheetGrid);
  // The page is hidden and not removed, so the other pages keep their indexes and SheetGrid stays
  // in the tab widget. The index is -1 when the page is not there.
  if (i >= 0) w->PCReport->setTabVisible(i, false);
}

// Adds finishCreate to the protected constructor. Derived windows bypass this one, otherwise
// creation would be completed before their own controls exist.
TFormRepObVedomDivSek::TFormRepObVedomDivSek(QWidget* parent)
    : TFormRepObVedomDivSek(parent, std::make_unique<TObVedomDivSek>(), QStringLiteral("FormRepObVedomDivSek"),
                            QStringLiteral("Оборотно-сальдовая ведомость без цен по секциям")) {
  finishCreate();
}

TFormRepObVedomDivSek::TFormRepObVedomDivSek(QWidget* parent, std::unique_ptr<TObVedomDivSek> core,
                                             const QString& name, const QString& caption)
    : TFormRepObVedom(parent, std::move(core), name, caption, false) {
  // A default only: it is set before finishCreate, where a remembered state may come back.
  CBoxZC->setChecked(true);
  if (BKl) BKl->setVisible(false);
  if (LabKl) LabKl->setVisible(false);
  CBoxFullName = ObAddBox(SheetOptions, OptionsBox, "CBoxFullName", QStringLiteral("Полные наименования товаров"));
  EdSek = ObAddSectionEdit(SheetOptions, OptionsBox, "EdSek", QStringLiteral("Только секция номер"), &Label3);
  CBoxPrintCode = ObAddBox(SheetOptions, OptionsBox, "CBoxPrintCode", QStringLiteral("Показывать коды товаров"));
}

// Lets code trigger the check that normally runs when the operator leaves the edit.
void TFormRepObVedomDivSek::EdSekExit() { emit EdSek->editingFinished(); }

void TFormRepObVedomDivSek::take() {
  TFormRepObVedom::take();
  sek().CBoxFullName = CBoxFullName->isChecked();
  sek().CBoxPrintCode = CBoxPrintCode->isChecked();
  // Handed over as text; the window does not turn it into a number.
  sek().EdSek = EdSek->text();
}

TFormRepObVedomReturn::TFormRepObVedomReturn(QWidget* parent)
    : TFormRepObVedomDivSek(parent, std::make_unique<TObVedomReturn>(), QStringLiteral("FormRepObVedomReturn"),
                            QStringLiteral("Оборотная ведомость по возвратам")) {
  // Hidden but still present, since the inherited take() reads it on each run.
  CBoxPrintCode->setVisible(false);
  ObHideGridPage(this);
  finishCreate();
}

TFormRVed01::TFormRVed01(QWidget* parent)
    : TFormRepObVedomDivSek(parent, std::make_unique<TRVed01>(), QStringLiteral("FormRVed01"),
                            QStringLiteral("Ведомость выбытия товаров")) {
  // The inherited take() still dereferences CBoxFullName and CBoxPrintCode, so they may be hidden
  // here but not deleted.
  for (QCheckBox* c : {CBoxZC, CBoxRC, CBoxDopKol, CBoxFullName, CBoxPrintCode}) c->setVisible(false);
  EdSekDel = ObAddSectionEdit(SheetOptions, OptionsBox, "EdSekDel", QStringLiteral("Кроме секции номер"));
  ObHideGridPage(this);
  finishCreate();
}

void TFormRVed01::EdSekDelExit() { emit EdSekDel->editingFinished(); }

void TFormRVed01::take() {
  TFormRepObVedomDivSek::take();
  // Valid because the constructor passed a TRVed01 as the core; a window with another core must
  // not reuse this cast.
  static_cast<TRVed01&>(*Ved).EdSekDel = EdSekDel->text();
}

TFormRepObVedomSelPst::TFormRepObVedomSelPst(QWidget* parent)
    : TFormRepObVedom(parent, std::make_unique<TObVedomSelPst>(), QStringLiteral("FormRepObVedomSelPst"),
                      QStringLiteral("Оборотно-сальдовая ведомость по товарам выбранного поставщика без цен"), false) {
  CBoxZC->setChecked(true);
  // The base window may come without this button, so it is tested before being shown and renamed
  // for choosing a supplier.
  if (BKl) {
    BKl->setVisible(true);
    BKl->setText(QStringLiteral("Поставщик"));
  }
  if (LabKl) LabKl->setVisible(true);
  finishCreate();
}

TFormRepObVedomLong::TFormRepObVedomLong(QWidget* parent)
    : TFormRepObVedom(parent, std::make_unique<TObVedomLong>(), QStringLiteral("FormRepObVedomLong"),
                      QStringLiteral("Оборотно-сальдовая ведомость без цен"), false) {
  CBoxZC->setChecked(true);
  // Created between the base constructor and finishCreate, so that the box exists when the
  // remembered conditions come back.
  CBoxLongName = ObAddBox(SheetOptions, OptionsBox, "CBoxLongName", QStringLiteral("Длинные наименования"));
  finishCreate();
}

void TFormRepObVedomLong::take() {
  TFormRepObVedom::take();
  static_cast<TObVedomLong&>(*Ved).CBoxLongName = CBoxLongName->isChecked();
}

void registerTurnoverWindows(shell::WindowRegistry& r) {
  // The factory copies make because the registry keeps it after this function has returned. An
  // owner that is no widget becomes a null parent, which gives a top-level window; the argument
  // list is ignored.
  auto add = [&](const char* cls, auto make) {
    r.add(QString::fromLatin1(cls), 19,
          [make](QObject* owner, const QVariantList&) -> QObject* { return make(qobject_cast<QWidget*>(owner)); });
  };
  // The text is the key a window is opened by. Nothing ties it to the class in the factory, so the
  // two must be changed together.
  add("TFormRepObVedomLong", [](QWidget* p) { return new TFormRepObVedomLong(p); });
  add("TFormRepObVedomDivSek", [](QWidget* p) { return new TFormRepObVedomDivSek(p); });
  add("TFormRepObVedomReturn", [](QWidget* p) { return new TFormRepObVedomReturn(p); });
  add("TFormRVed01", [](QWidget* p) { return new TFormRVed01(p); });
  add("TFormRepObVedomSelPst", [](QWidget* p) { return new TFormRepObVedomSelPst(p); });
  add("TFormRepObVedomDop", [](QWidget* p) { return new TFormRepObVedomDop(p); });
  add("TFormRepObSum", [](QWidget* p) { return new TFormRepObSum(p); });
  add("TFormRepObVedomGr", [](QWidget* p) { return new TFormRepObVedomGr(p); });
  add("TFormRepObVedomDivCenDivSek", [](QWidget* p) { return new TFormRepObVedomDivCenDivSek(p); });
  add("TFormRVed02", [](QWidget* p) { return new TFormRVed02(p); });
  add("TFormRepMovRez", [](QWidget* p) { return new TFormRepMovRez(p); });
  add("TFormRepObVedomDivCenSelPst", [](QWidget* p) { return new TFormRepObVedomDivCenSelPst(p); });
  add("TFormRepOstPst", [](QWidget* p) { return new TFormRepOstPst(p); });
  add("TFormRepObVedomKl", [](QWidget* p) { return new TFormRepObVedomKl(p); });
  // Disposal statements, distribution, dynamics, statistics, packs, sections, transfer structure.
  registerDisposalWindows(r);
}

}  // namespace lmw::reports

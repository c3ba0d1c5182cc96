/*
 * Extends the party report's window with a client and the options of the goods and prices report.
 * The base constructor builds the shared controls and receives a TRepMoveT1; Work copies the extra
 * options into that reader and leaves the run itself to the base.
 */
#include "reports/sales/movements/ui/FormRepMoveT1.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

// Rep1 casts Rep to TRepMoveT1 without a check, so this reader must be the one passed to the base.
TFormRepMoveT1::TFormRepMoveT1(QWidget* parent) : TFormRepMoveT(parent, std::make_unique<TRepMoveT1>()) {
  setObjectName(QStringLiteral("FormRepMoveT1"));
  setWindowTitle(QStringLiteral("Отчет о продажах"));
  PrintFN = QStringLiteral("movet1-FormRepMoveT1.txt");
  // This report takes a client.
  BKl->show();
  LabKl->show();
  auto* box = new QGroupBox(SheetOptions);
  auto* l = new QVBoxLayout(box);
  RBRub = named(new QRadioButton(QStringLiteral("суммы в рублях"), box), "RBRub");
  RBVal = named(new QRadioButton(QStringLiteral("суммы в валюте"), box), "RBVal");
  // The two buttons share the parent box, which makes them exclude each other; one is set from the
  // start, so a currency mode is chosen at any time.
  RBRub->setChecked(true);
  l->addWidget(RBRub);
  l->addWidget(RBVal);
  // Takes the field by reference, so the new box is stored in the member that Work reads later.
  auto check = [&](QCheckBox*& c, const char* name, const char* text) {
    c = named(new QCheckBox(QString::fromUtf8(text), box), name);
    l->addWidget(c);
  };
  check(CBoxADat, "CBoxADat", "Использовать даты оплаты ");
  check(CBoxDocNom, "CBoxDocNom", "Показывать номер документа");
  check(CBoxDivDocNom, "CBoxDivDocNom", "Разделять по номерам документов");
  check(CBoxName5, "CBoxName5", "Коды производителя");
  check(CBoxDatPr, "CBoxDatPr", "Даты прихода");
  auto* form = new QFormLayout;
  EdCount = named(new QLineEdit(QStringLiteral("50"), box), "EdCount");
  EdCount->installEventFilter(this);
  form->addRow(QStringLiteral("Кол-во знаков в наименовании"), EdCount);
  l->addLayout(form);
  OptionsBox->addWidget(box);
}

// Leaving the name width with a text that is no whole number keeps the
// focus in it.
bool TFormRepMoveT1::eventFilter(QObject* o, QEvent* e) {
  if (EdCount && o == EdCount && e->type() == QEvent::FocusOut) {
    bool ok = false;
    // Spaces around the number are allowed: " 50 " passes, while an empty text or "5a" puts the
    // focus back. The value's range is not tested, so -3 passes too.
    EdCount->text().trimmed().toInt(&ok);
    if (!ok) {
      EdCount->setFocus();
      return true;
    }
  }
  return TFormRepMoveT::eventFilter(o, e);
}

void TFormRepMoveT1::Work() {
  TRepMoveT1& r = Rep1();
  r.CBoxADat = CBoxADat->isChecked();
  r.CBoxDocNom = CBoxDocNom->isChecked();
  r.CBoxDivDocNom = CBoxDivDocNom->isChecked();
  r.CBoxName5 = CBoxName5->isChecked();
  r.CBoxDatPr = CBoxDatPr->isChecked();
  r.InCurrency = RBVal->isChecked();
  r.EdCount = EdCount->text();
  // Comes last, because the base call starts the reader, which needs the options set above.
  TFormRepMoveT::Work();
}

void registerRepMoveT1Windows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepMoveT1"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepMoveT1(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports

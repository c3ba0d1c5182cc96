/*
 * Fills two line edits with the stored tag texts of client SelKod while the form is being built.
 * Both are written back through clientStorage() only by the save button; the exit button rejects
 * the dialog and stores nothing.
 */
#include "clients/ui/FormLongAdres.h"
#include "clients/ClientStorage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>


namespace lmw {

namespace {
constexpr int32_t kTagAdres = 5001, kTagDopAdres = 5002;
}

TFormLongAdres::TFormLongAdres(QWidget* owner, int32_t Kod) : TFormFundament(owner), SelKod(Kod) {
  setObjectName(QStringLiteral("FormLongAdres"));
  setWindowTitle(QStringLiteral("Адрес и дополнительный адрес"));
  // The form deletes itself when closed, so it must live on the heap and its pointer is dead
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* form = new QFormLayout(this);
  EdAdres = new QLineEdit(this);
  EdDopAdres = new QLineEdit(this);
  EdAdres->setMaxLength(255);
  EdDopAdres->setMaxLength(255);
  form->addRow(QStringLiteral("Адрес"), EdAdres);
  form->addRow(QStringLiteral("Доп. адрес"), EdDopAdres);
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButExit = new QPushButton(QStringLiteral("Выйти без сохранения"), this);
  buttons->addWidget(ButSave);
  buttons->addWidget(ButExit);
  form->addRow(buttons);
  connect(ButSave, &QPushButton::clicked, this, &TFormLongAdres::ButSaveClick);
  connect(ButExit, &QPushButton::clicked, this, &TFormLongAdres::ButExitClick);
  resize(560, 120);
  FormCreate();
  EdAdres->setText(clientStorage().klTag(kTagAdres, SelKod));
  EdDopAdres->setText(clientStorage().klTag(kTagDopAdres, SelKod));
}

void TFormLongAdres::ButSaveClick() {
  // Outer spaces go first, then the cut to 255. An emptied box is still written, as an empty text.
  clientStorage().saveKlTag(kTagAdres, SelKod, EdAdres->text().trimmed().left(255));
  clientStorage().saveKlTag(kTagDopAdres, SelKod, EdDopAdres->text().trimmed().left(255));
  accept();
}

}  // namespace lmw

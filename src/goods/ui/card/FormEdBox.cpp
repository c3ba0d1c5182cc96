/*
 * Lets the operator edit three container names and prices as plain text. Each showing refills the
 * six fields from the shared globals after these are read again, so edits abandoned by hiding the
 * window are gone at the next opening. Saving hands the raw texts to SaveBoxNames, which judges
 * them, and hides the window only when they are accepted.
 */
#include "goods/ui/card/FormEdBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "goods/BoxNames.h"
#include "shell/menu/MainF.h"

namespace lmw::goods {

TFormEdBox::TFormEdBox(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormEdBox"));
  setWindowTitle(QStringLiteral("Редактирование наименования и цены тары"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // closing only hides it
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Наименование"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Цена"), this), 0, 2);
  // Grid row 0 holds the headings, so index i goes to row i + 1, and captions and object names
  // count from one: EdName[0] is "EdName1" in row 1.
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(QStringLiteral("Тара %1").arg(i + 1), this), i + 1, 0);
    EdName[static_cast<size_t>(i)] = new QLineEdit(this);
    EdName[static_cast<size_t>(i)]->setObjectName(QStringLiteral("EdName%1").arg(i + 1));
    EdName[static_cast<size_t>(i)]->setMinimumWidth(280);
    EdCen[static_cast<size_t>(i)] = new QLineEdit(this);
    EdCen[static_cast<size_t>(i)]->setObjectName(QStringLiteral("EdCen%1").arg(i + 1));
    grid->addWidget(EdName[static_cast<size_t>(i)], i + 1, 1);
    grid->addWidget(EdCen[static_cast<size_t>(i)], i + 1, 2);
  }
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButNotSave, &QPushButton::clicked, this, [this] { ButNotSaveClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButSave);
  buttons->addWidget(ButNotSave);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addLayout(buttons);
  // No form-opening record: the window is made at start, not by the operator.
}

void TFormEdBox::FormShow() {
  // Must come before the loop, which copies whatever BoxKinds holds at that moment.
  shell::ReadBoxName();
  for (size_t i = 0; i < 3; ++i) {
    EdName[i]->setText(globals().BoxKinds[i].Name);
    EdCen[i]->setText(BoxPriceText(globals().BoxKinds[i].Price));
  }
}

bool TFormEdBox::ButSaveClick() {
  std::array<QString, 3> names, prices;
  for (size_t i = 0; i < 3; ++i) {
    names[i] = EdName[i]->text();
    prices[i] = EdCen[i]->text();
  }
  // Zero or more means refusal and a negative result means success; the typed texts stay in the
  // fields for correction.
  if (SaveBoxNames(names, prices) >= 0) {
    EdCen[0]->setFocus();
    return false;
  }
  hide();
  return true;
}

void TFormEdBox::showEvent(QShowEvent* e) {
  FormShow();
  TFormFundament::showEvent(e);
}

}  // namespace lmw::goods

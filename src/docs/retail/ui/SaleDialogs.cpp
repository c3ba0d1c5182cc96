/*
 * Edits a single percentage: the constructor reads the stored value into EdSale, and ButSaveClick
 * parses and stores the text. The dialog ends as accepted only after a store that raised no
 * exception; the other button rejects and writes nothing.
 */
#include "docs/retail/ui/SaleDialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "docs/retail/SaleLists.h"
#include "docs/retail/SaleRules.h"
#include "shell/ui/service/FormVKurs.h"

namespace lmw {

TFormSetSale::TFormSetSale(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSetSale"));
  setWindowTitle(QStringLiteral("Установка скидки"));
  auto* l = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("Общая скидка (%)"), this);
  EdSale = new QLineEdit(this);
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButSave->setDefault(true);
  // Qt makes dialog buttons autoDefault, so Enter with the focus here would press this one; now it
  // goes to ButSave.
  ButNotSave->setAutoDefault(false);
  l->addWidget(Label1, 0, 0);
  l->addWidget(EdSale, 0, 1);
  l->addWidget(ButNotSave, 1, 0);
  l->addWidget(ButSave, 1, 1);
  resize(214, 92);
  shell::UseDecimalSeparator(EdSale);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButNotSave, &QPushButton::clicked, this, &QDialog::reject);
  // The value other workstations may have set since this one last read it.
  try {
    LoadSetSale();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // Reached after a failed load as well: the error has been shown and the dialog still opens.
  EdSale->setText(SetSaleText());
  FormCreate();
}

void TFormSetSale::ButSaveClick() {
  try {
    SetSaleFromText(EdSale->text());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;  // not stored: the dialog stays
  }
  accept();
}

}  // namespace lmw

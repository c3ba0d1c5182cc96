/*
 * Builds the forming window without a map from the shared pages and, for the Tarin configuration,
 * adds a document-type filter and switches delivery dates off.
 */
#include "logistics/ui/routes/FormGML2017.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "store/NamedLists.h"

namespace lmw {

TFormGML2017::TFormGML2017(QWidget* parent) : TFormGMLBase(parent, true) {
  setObjectName(QStringLiteral("FormGML2017"));
  Tarin = globals().ConfigCode == QLatin1String("Tarin");
  auto* vl = new QVBoxLayout(this);
  vl->addWidget(Pages);
  ComBoxCar->setMaxVisibleItems(32);

  auto* doct = new QHBoxLayout;
  auto* labDocT = new QLabel(QStringLiteral("Только выбранный тип док-тов"), this);
  ComBoxDocT = new QComboBox(this);
  ComBoxDocT->addItem(QStringLiteral("(все)"), -1);
  doct->addWidget(labDocT);
  doct->addWidget(ComBoxDocT, 1);
  // Inserted above the load button, which is the last item until the stretch is added.
  SetupLayout->insertLayout(SetupLayout->count() - 1, doct);
  SetupLayout->addStretch();
  if (Tarin) {
    const auto& provs = namedLists().ProvNames;
    for (int c = 1; c <= 200; ++c)
      if (provs[size_t(c - 1)].Nom() > 0) ComBoxDocT->addItem(provs[size_t(c - 1)].Name().trimmed(), c);
    // The customer loads by invoice date only.
    CBoxDatR->setChecked(false);
    CBoxDatR->setEnabled(false);
  } else {
    labDocT->hide();
    ComBoxDocT->hide();
  }
  ComBoxDocT->setCurrentIndex(0);
  // Set again because the base constructor made the headers before Tarin was known here; Redraw
  // then fills the cells by these columns.
  SetListHeaders();
  Redraw();
  FormCreate();
}

}  // namespace lmw

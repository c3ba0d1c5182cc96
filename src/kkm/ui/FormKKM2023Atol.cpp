/*
 * Extends the shared ATOL 10 window for the local driver, adding saved driver settings, the
 * driver's dialog and a status menu on the log. Settings pass from w_ to the widgets once, in the
 * constructor after FormCreate, and return to w_ before they are written on hide. Choosing another
 * register loads its driver settings at once.
 */
#include "kkm/ui/FormKKM2023Atol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "kkm/ui/KkmUi.h"

namespace lmw::kkm {

namespace {
const QString kFormKKM2023AtolCaption = QStringLiteral("Работа с фискальным регистратором \"Атол\" вер.10");
}

// w_ is the object given to the base, seen under its own type; the type made and the type cast to
// must stay the same.
TFormKKM2023Atol::TFormKKM2023Atol(QWidget* parent)
    : FormKkmAtol10(std::make_unique<TKkm2023Atol>(), parent), w_(static_cast<TKkm2023Atol&>(c_)) {
  setObjectName(QStringLiteral("FormKKM2023Atol"));
  idRow->insertWidget(0, new QLabel(QStringLiteral("Выбор ККТ")));
  ButSaveParam = new QToolButton;
  ButSaveParam->setObjectName(QStringLiteral("ButSaveParam"));
  ButSaveParam->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  idRow->addWidget(ButSaveParam);
  CBoxNotAutoTestKM->setText(QStringLiteral("отдельная проверка КМ"));
  ButOptions = NamedButton(QStringLiteral("Настройки драйвера"), "ButOptions");
  opsPage->insertWidget(opsPage->count() - 1, ButOptions);

  PMenu = new QMenu(this);
  PMenu->setObjectName(QStringLiteral("PMenu"));
  MenuGetDeviceInfo = PMenu->addAction(QStringLiteral("Запрос информации о ККТ"));
  MenuGetDeviceStatus = PMenu->addAction(QStringLiteral("Запрос состояния ККТ"));
  MenuGetFnInfo = PMenu->addAction(QStringLiteral("Запрос информации о ФН"));
  MenuOfdExchangeStatus = PMenu->addAction(QStringLiteral("Запрос состояния обмена с ОФД"));
  MenuVideoShift = PMenu->addAction(QStringLiteral("Запрос состояния смены"));
  PMenu->addSeparator();
  MenuTestShift = PMenu->addAction(QStringLiteral("Проверить и открыть смену"));
  // The custom policy puts PMenu in place of the text field's standard menu. The menu opens at
  // screen coordinates, hence mapToGlobal.
  MemoInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoInfo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(MemoInfo->mapToGlobal(p)); });

  w_.FormCreate();
  setWindowTitle(w_.Emulated() ? kFormKKM2023AtolCaption + QStringLiteral(" (эмулятор)") : kFormKKM2023AtolCaption);
  // Filling an empty box selects its first item. With items A and B and B saved, handlers would
  // otherwise be told of A before B is set.
  ComBoxID->blockSignals(true);
  ComBoxID->addItems(w_.ComBoxItems);
  ComBoxID->setEditText(w_.ComBoxID);
  ComBoxID->blockSignals(false);
  EdFIO->setText(w_.EdFIO);
  CBoxINN->setChecked(w_.CBoxINN);
  CBoxNotVat->setChecked(w_.CBoxNotVat);

  // Makes a click handler for a request that needs nothing but its type. The handler holds its own
  // copy of the text, as task itself ends with the constructor.
  auto task = [this](const char* type) {
    const QString t = QString::fromLatin1(type);
    return [this, t] { w_.RunJsonTask(PlainTask(t)); };
  };
  connect(MenuGetDeviceInfo, &QAction::triggered, this, task("getDeviceInfo"));
  connect(MenuGetDeviceStatus, &QAction::triggered, this, task("getDeviceStatus"));
  connect(MenuGetFnInfo, &QAction::triggered, this, task("getFnInfo"));
  connect(MenuOfdExchangeStatus, &QAction::triggered, this, task("ofdExchangeStatus"));
  connect(MenuVideoShift, &QAction::triggered, this, [this] {
    pull();
    w_.CheckShift(false);
  });
  // Differs from the shift status item by the argument alone: true is the variant that may open
  // the shift.
  connect(MenuTestShift, &QAction::triggered, this, [this] {
    pull();
    w_.CheckShift(true);
  });
  connect(ButSaveParam, &QToolButton::clicked, this, [this] {
    pull();
    w_.SaveDriverSettings();
  });
  connect(ButOptions, &QPushButton::clicked, this, [this] { w_.ShowOptions(); });
  // Connected after the initial filling, so construction does not trigger a load. The box is
  // editable, so typing 12 loads twice, for 1 and for 12. The identifier is stored before the load
  // is called.
  connect(ComBoxID, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    w_.ComBoxID = t;
    w_.LoadDriverSettings();
  });
}

TFormKKM2023Atol::~TFormKKM2023Atol() = default;

// The pull comes first, so that the edits made since the last operation are saved too.
void TFormKKM2023Atol::hideEvent(QHideEvent* e) {
  pull();
  w_.WriteHideSettings();
  FormKkmAtol10::hideEvent(e);
}

}  // namespace lmw::kkm

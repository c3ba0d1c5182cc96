/*
 * Shows the dialogs in which the operator sets recalculation percents: one percent with its
 * rounding, or three percents. A dialog copies the caller's values when it is built, and only its
 * save button parses the edits back into those copies. The Show functions copy them out whatever
 * the result, so leaving without saving returns the starting values. Both dialogs run through
 * formSetAutoProcRun, where a driver set beforehand answers in place of exec().
 */
#include "goods/ui/card/FormSetAutoProc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "goods/GoodsCardCalc.h"
#include "goods/ui/card/GoodsCardUi.h"

namespace lmw::goods {

namespace {

// The static is created on first use, so the setter and the dialogs share one driver whatever the
// order of initialization. An empty function means the real dialog is shown.
SetAutoProcDriver& driver() {
  static SetAutoProcDriver d;
  return d;
}

int formSetAutoProcRun(QDialog* d) { return driver() ? driver()(d) : d->exec(); }

// "," and "." typed in a percent field: the program's decimal separator.
class DecimalFilter : public QObject {
 public:
  using QObject::QObject;
  // Returning true keeps the typed key from the edit, which would otherwise insert a second
  // separator. The cast to QLineEdit holds because percentEdit installs the filter on nothing
  // else.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const QString t = static_cast<QKeyEvent*>(e)->text();
      if (t == QLatin1String(",") || t == QLatin1String(".")) {
        static_cast<QLineEdit*>(o)->insert(QString(CardDecimalKey(t[0])));
        return true;
      }
    }
    return false;
  }
};

QLineEdit* percentEdit(QWidget* parent, double v) {
  auto* e = new QLineEdit(CardFmt(4, 2, v), parent);
  // The edit owns its filter, so the two are freed together.
  e->installEventFilter(new DecimalFilter(e));
  return e;
}

}  // namespace

void SetSetAutoProcDriver(SetAutoProcDriver d) { driver() = std::move(d); }

TFormSetAutoProc::TFormSetAutoProc(double percent, int32_t rounding, QWidget* parent)
    : QDialog(parent), Percent(percent), Rounding(rounding) {
  setWindowTitle(QStringLiteral("Установка процента автопересчета"));
  auto* g = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("Процент для автопересчета"), this);
  EdProc = percentEdit(this, percent);
  Label2 = new QLabel(QStringLiteral("Округление"), this);
  CBoxRInd = new QComboBox(this);
  CBoxRInd->addItems({QStringLiteral("до 100 рублей"), QStringLiteral("до 10 рублей"), QStringLiteral("до 1 рубля"),
                      QStringLiteral("до 10 копеек"), QStringLiteral("до 1 копейки")});
  // The item order carries the meaning: rounding -2 selects item 0 (100 roubles), 0 selects item 2
  // (1 rouble) and 2 selects item 4 (1 kopeck). A new item in the middle would shift the values.
  CBoxRInd->setCurrentIndex(rounding + 2);
  Button1 = new QPushButton(QStringLiteral("Не сохранять"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButSave->setDefault(true);
  g->addWidget(Label1, 0, 0);
  g->addWidget(EdProc, 0, 1);
  g->addWidget(Label2, 1, 0);
  g->addWidget(CBoxRInd, 1, 1);
  auto* h = new QHBoxLayout;
  h->addWidget(ButSave);
  h->addWidget(Button1);
  g->addLayout(h, 2, 0, 1, 2);
  connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
}

void TFormSetAutoProc::ButSaveClick() {
  ReadSetAutoProc(EdProc->text(), CBoxRInd->currentIndex(), Percent, Rounding);
  // Saving ends with 1 and the other button with 2; Esc gives QDialog's own 0.
  done(1);
}

TFormSetAutoProc3::TFormSetAutoProc3(double p1, double p2, double p3, QWidget* parent)
    : TFormFundament(parent), Percent{p1, p2, p3} {
  setWindowTitle(QStringLiteral("Установка процента для автопересчета"));
  auto* g = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("Процент для автопересчета"), this);
  EdProc2 = percentEdit(this, p1);
  EdProc3 = percentEdit(this, p2);
  EdProc4 = percentEdit(this, p3);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  BitBtn2 = new QPushButton(QStringLiteral("Не сохранять"), this);
  g->addWidget(Label1, 0, 0, 1, 2);
  g->addWidget(EdProc2, 1, 0, 1, 2);
  g->addWidget(EdProc3, 2, 0, 1, 2);
  g->addWidget(EdProc4, 3, 0, 1, 2);
  g->addWidget(ButSave, 4, 0);
  g->addWidget(BitBtn2, 4, 1);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  FormCreate();
}

void TFormSetAutoProc3::ButSaveClick() {
  // The edits are numbered from 2 and the array from 0: EdProc2 pairs with Percent[0], EdProc4
  // with Percent[2].
  ReadSetAutoProc3(EdProc2->text(), Percent[0]);
  ReadSetAutoProc3(EdProc3->text(), Percent[1]);
  ReadSetAutoProc3(EdProc4->text(), Percent[2]);
  done(1);
}

void ShowSetAutoProc(double& Percent, int32_t& Rounding, QWidget* Owner) {
  // Only hidden when it closes; freed with its owner.
  auto* d = new TFormSetAutoProc(Percent, Rounding, Owner);
  formSetAutoProcRun(d);
  Percent = d->Percent;
  Rounding = d->Rounding;
  // Without an owner nothing else would free the dialog. It goes only after its values have been
  // copied out.
  if (!Owner) delete d;
}

void ShowSetAutoProc3(double& Percent1, double& Percent2, double& Percent3, QWidget* Owner) {
  TFormSetAutoProc3 d(Percent1, Percent2, Percent3, Owner);
  // The dialog lives on the stack and is read after it closes, so Qt must not delete it on close.
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  formSetAutoProcRun(&d);
  Percent1 = d.Percent[0];
  Percent2 = d.Percent[1];
  Percent3 = d.Percent[2];
}

}  // namespace lmw::goods

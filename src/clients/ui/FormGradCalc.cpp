/*
 * Holds two small dialogs that return their results through shared values: the converter writes
 * decimal degrees to GradResult(), and the column chooser writes one flag per column to
 * ExportParams(). Both write the shared value before calling accept(), so it is ready when the
 * dialog closes. Preview and saving each convert the current texts anew, so saving does not depend
 * on a preview.
 */
#include "clients/ui/FormGradCalc.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "clients/KlientTerms.h"

namespace lmw {

TFormGradCalc::TFormGradCalc(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormGradCalc"));
  setWindowTitle(QStringLiteral("Перевод координат"));
  auto* form = new QFormLayout(this);
  QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
  const char* labels[] = {"Градусы", "Минуты", "Секунды"};
  for (int i = 0; i < 3; ++i) {
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    (*edits[i])->installEventFilter(this);
    form->addRow(QString::fromUtf8(labels[i]), *edits[i]);
  }
  LabRes = new QLabel(this);
  LabRes->setObjectName(QStringLiteral("LabRes"));
  form->addRow(QStringLiteral("Результат"), LabRes);
  ButRun = new QPushButton(QStringLiteral("Пересчитать"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  form->addRow(ButRun, ButSave);
  connect(ButRun, &QPushButton::clicked, this, &TFormGradCalc::ButRunClick);
  connect(ButSave, &QPushButton::clicked, this, &TFormGradCalc::ButSaveClick);
  // Zeroed on construction, so leaving without saving gives 0 and not the result of an earlier
  // conversion.
  GradResult() = 0;
  FormCreate();
}

bool TFormGradCalc::eventFilter(QObject* o, QEvent* e) {
  // A typed comma or point becomes the decimal separator in force.
  if (e->type() == QEvent::KeyPress && (o == Edit1 || o == Edit2 || o == Edit3)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->text() == QLatin1String(",") || k->text() == QLatin1String(".")) {
      // insert() works at the cursor and replaces a selection, as typing would. Returning true
      // then keeps the original key from being entered as well.
      static_cast<QLineEdit*>(o)->insert(QString(globals().DecimalSeparator));
      return true;
    }
  }
  return TFormFundament::eventFilter(o, e);
}

void TFormGradCalc::ButRunClick() {
  double v = 0;
  if (!GradToDecimal(Edit1->text(), Edit2->text(), Edit3->text(), v)) {
    LabRes->setText(QStringLiteral("-"));
    return;
  }
  // Zero is shown as a dash. Otherwise five decimals are right-aligned in ten characters:
  // 55.755833 becomes "55.75583" with two spaces before it.
  LabRes->setText(v == 0 ? QStringLiteral("- ") : QStringLiteral("%1").arg(v, 10, 'f', 5));
}

void TFormGradCalc::ButSaveClick() {
  double v = 0;
  // Input that cannot be converted is stored as 0, the same as a true zero.
  GradResult() = GradToDecimal(Edit1->text(), Edit2->text(), Edit3->text(), v) ? v : 0;
  accept();
}

TFormSetParam::TFormSetParam(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormSetParam"));
  setWindowTitle(QStringLiteral("Параметры экспорта"));
  auto* lay = new QVBoxLayout(this);
  CLBox = new QListWidget(this);
  CLBox->setObjectName(QStringLiteral("CLBox"));
  const QStringList& names = ExportColumnNames();
  for (int i = 0; i < names.size(); ++i) {
    auto* it = new QListWidgetItem(names[i], CLBox);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // The preselection goes by position, so reordering ExportColumnNames() changes which columns
    // start checked.
    it->setCheckState(i == 0 || i == 1 || i == 3 || i == 10 ? Qt::Checked : Qt::Unchecked);
  }
  lay->addWidget(CLBox);
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  lay->addWidget(ButOk);
  connect(ButOk, &QPushButton::clicked, this, &TFormSetParam::ButOkClick);
  resize(320, 480);
  FormCreate();
}

void TFormSetParam::ButOkClick() {
  std::vector<bool>& p = ExportParams();
  // Sized to the list first, so flag i belongs to column i and flags of an earlier run are gone.
  p.assign(static_cast<size_t>(CLBox->count()), false);
  for (int i = 0; i < CLBox->count(); ++i) p[size_t(i)] = CLBox->item(i)->checkState() == Qt::Checked;
  accept();
}

}  // namespace lmw

/*
 * Extends the stock window with a tick list of suppliers, extra print options and mailing of the
 * printed text. The suppliers live in Pst().Pst and the list widget mirrors them row by row:
 * showPst copies the data to the screen and ReadConditions copies the ticks back. The base run
 * calls ReadConditions first, so ticks set by hand, by AddCode or by loading a list reach the
 * report the same way. Saving and logging also read the screen first.
 */
#include "reports/stock/ui/stock/FormRepOstBatchPst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/ui/ButtonPictures.h"
#include "common/ui/windows/FormSendMail.h"
#include "reports/framework/RunLog.h"
#include "reports/framework/ui/RepUi.h"

namespace lmw::reports {

namespace {
// Any answer other than Yes counts as a refusal.
bool askYes(const QString& text) {
  return ShowMessage({QStringLiteral("Вопрос"), text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) ==
         MsgResult::Yes;
}
}  // namespace

TFormRepOstSpecPst::TFormRepOstSpecPst(QWidget* parent) : TFormRepOstSpec(parent, std::make_unique<TRepOstSpecPst>()) {
  setObjectName(QStringLiteral("FormRepOstSpecPst"));
  setWindowTitle(QStringLiteral("Остатки товаров по поставщикам"));
  // With the group hidden, the base ReadConditions sets SelSek to -1 and does not read the section
  // field.
  GroupSek->hide();
  auto* box = new QGroupBox(QStringLiteral("Поставщики"), SheetOptions);
  box->setObjectName(QStringLiteral("GroupPst"));
  auto* l = new QVBoxLayout(box);
  auto* find = new QHBoxLayout;
  find->addWidget(new QLabel(QStringLiteral("Поиск"), box));
  EdFind = new QLineEdit(box);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  find->addWidget(EdFind, 1);
  SBSave = new QToolButton(box);
  SBSave->setObjectName(QStringLiteral("SBSave"));
  SetButtonPicture(SBSave, ButtonPicture::Save, QStringLiteral("Сохранить список"));
  SBLoad = new QToolButton(box);
  SBLoad->setObjectName(QStringLiteral("SBLoad"));
  SetButtonPicture(SBLoad, ButtonPicture::Open, QStringLiteral("Загрузить список"));
  find->addWidget(SBSave);
  find->addWidget(SBLoad);
  l->addLayout(find);
  CLBoxPst = new QListWidget(box);
  CLBoxPst->setObjectName(QStringLiteral("CLBoxPst"));
  l->addWidget(CLBoxPst, 1);
  OptionsBox->addWidget(box, 1);
  ComBoxT = new QComboBox(SheetOptions);
  ComBoxT->setObjectName(QStringLiteral("ComBoxT"));
  ComBoxT->addItems({QStringLiteral("процент наценки"), QStringLiteral("закупочные цены")});
  OptionsBox->addWidget(ComBoxT);
  CBoxInfo = new QCheckBox(QStringLiteral("Информация о пересечениях"), SheetOptions);
  CBoxInfo->setObjectName(QStringLiteral("CBoxInfo"));
  CBoxInfo->setChecked(true);
  CBoxVZ = new QCheckBox(QStringLiteral("Печать закупочных цен"), SheetOptions);
  CBoxVZ->setObjectName(QStringLiteral("CBoxVZ"));
  OptionsBox->addWidget(CBoxInfo);
  OptionsBox->addWidget(CBoxVZ);
  MemoInfo = new QPlainTextEdit(SheetGrid);
  MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
  MemoInfo->setReadOnly(true);
  MemoInfo->setMaximumHeight(80);
  SheetGrid->layout()->addWidget(MemoInfo);
  SButSend = new QToolButton(this);
  SButSend->setObjectName(QStringLiteral("SButSend"));
  SetButtonPicture(SButSend, ButtonPicture::Send, QStringLiteral("Отправить по электронной почте"));
  PanelRed->addWidget(SButSend);

  connect(EdFind, &QLineEdit::textChanged, this, [this] { EdFindChange(); });
  connect(SBSave, &QToolButton::clicked, this, [this] { SBSaveClick(); });
  connect(SBLoad, &QToolButton::clicked, this, [this] { SBLoadClick(); });
  connect(SButSend, &QToolButton::clicked, this, [this] { SButSendClick(); });
  connect(StGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    // The notes are in column 14, hence the need for at least 15 columns; a table of 14 ends at
    // index 13 and is skipped. Row 0 is skipped too, and the row is checked against the report's
    // table because the cell is read from there, not from the widget.
    if (!CBoxInfo->isChecked() || row < 1 || row >= Rep->StGrid.rows || Rep->StGrid.cols < 15) return;
    MemoInfo->setPlainText(Rep->StGrid.cell(14, row));
    MemoInfo->moveCursor(QTextCursor::Start);
  });
  Pst().FillPst();
  showPst();
}

// Rows are added in the order of Pst. The index from FindPst and the copy in ReadConditions both
// depend on that order, so the widget must not be sorted on its own.
void TFormRepOstSpecPst::showPst() {
  CLBoxPst->clear();
  for (const PstItem& p : Pst().Pst) {
    auto* it = new QListWidgetItem(p.text, CLBoxPst);
    it->setData(Qt::UserRole, p.code);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(p.checked ? Qt::Checked : Qt::Unchecked);
  }
}

void TFormRepOstSpecPst::ReadConditions() {
  TFormRepOstSpec::ReadConditions();
  TRepOstSpecPst& p = Pst();
  for (int i = 0; i < CLBoxPst->count() && i < int(p.Pst.size()); ++i)
    p.Pst[size_t(i)].checked = CLBoxPst->item(i)->checkState() == Qt::Checked;
  p.ComBoxT = ComBoxT->currentIndex();
  p.CBoxInfo = CBoxInfo->isChecked();
  p.CBoxVZ = CBoxVZ->isChecked();
  MemoInfo->setVisible(p.CBoxInfo);
}

QString TFormRepOstSpecPst::InfoLog() {
  ReadConditions();
  return Pst().InfoLog();
}

// The tick is set in the widget as well as in the report, because the next ReadConditions
// overwrites the checked flags from the widget and would lose a tick made in the report alone. A
// code missing from the widget ticks no row but is still passed on. Exceptions are swallowed, so
// the caller gets no sign of a failure.
void TFormRepOstSpecPst::AddCode(int32_t code) {
  try {
    for (int i = 0; i < CLBoxPst->count(); ++i)
      if (CLBoxPst->item(i)->data(Qt::UserRole).toInt() == code) {
        CLBoxPst->item(i)->setCheckState(Qt::Checked);
        break;
      }
    Pst().AddCode(code);
  } catch (...) {
  }
}

void TFormRepOstSpecPst::EdFindChange() {
  const int i = Pst().FindPst(EdFind->text());
  // A negative index leaves the current row as it was.
  if (i >= 0) CLBoxPst->setCurrentRow(i);
}

void TFormRepOstSpecPst::SBSaveClick() {
  if (!askYes(QStringLiteral("Сохранить список ?"))) return;
  ReadConditions();
  Pst().SaveList();
}

void TFormRepOstSpecPst::SBLoadClick() {
  if (!askYes(QStringLiteral("Загрузить список ?"))) return;
  Pst().LoadList();
  // Redrawn at once, otherwise the next ReadConditions would write the old ticks over the loaded
  // list.
  showPst();
}

void TFormRepOstSpecPst::SButSendClick() {
  if (PCReport->currentWidget() != SheetPrint) return;
  InLog(4);
  const auto files = WritePstMailFiles(PrintViewLines(MemoPrint), globals().DirTemp);
  auto* mail = new TFormSendMail(this);
  // The dialog deletes itself when it closes, so mail must not be used after exec.
  mail->setAttribute(Qt::WA_DeleteOnClose);
  mail->SetFile(QStringList{files.first, files.second}, windowTitle(), QString());
  mail->exec();
}

}  // namespace lmw::reports

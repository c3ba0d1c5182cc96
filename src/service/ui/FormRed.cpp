/*
 * Builds the dialog that shows one record of a TRedFile and lets the operator step through the
 * file, search it and save it. The edits and check boxes write straight into file_->State when
 * editing ends or a box is toggled, and the buttons call the file's own methods. After a step, or
 * a search that answers true, VideoRefresh copies State and Pos back to the widgets. The first
 * such copy waits for the first showing of the window.
 */
#include "service/ui/FormRed.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lmw {

TFormRed::TFormRed(TRedFile::Kind kind, const QString& caption, QWidget* owner) : TFormFundament(owner) {
  setWindowTitle(caption);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* g = new QGridLayout(this);
  // A label and its edit take two neighbouring columns, so the pairs of one row start two columns
  // apart: День at 0, Месяц at 2, Год at 4.
  auto edit = [&](const char* name, const char* label, int row, int col) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    g->addWidget(new QLabel(QString::fromUtf8(label), this), row, col);
    g->addWidget(e, row, col + 1);
    return e;
  };
  EdNom = edit("EdNom", "Номер", 0, 0);
  LabPos = new QLabel(QStringLiteral("*****"), this);
  LabPos->setObjectName(QStringLiteral("LabPos"));
  g->addWidget(LabPos, 0, 2, 1, 2);
  EdD = edit("EdD", "День", 1, 0);
  EdM = edit("EdM", "Месяц", 1, 2);
  EdG = edit("EdG", "Год", 1, 4);
  EdBP = edit("EdBP", "Нач.поз.", 2, 0);
  EdEP = edit("EdEP", "Кон.поз.", 2, 2);
  CBoxF1 = new QCheckBox(QStringLiteral("Операция"), this);
  CBoxF2 = new QCheckBox(QStringLiteral("Запись"), this);
  // Right-to-left layout puts the text before the box, as the labels stand before their edits.
  for (QCheckBox* c : {CBoxF1, CBoxF2}) c->setLayoutDirection(Qt::RightToLeft);
  g->addWidget(CBoxF1, 3, 0, 1, 2);
  g->addWidget(CBoxF2, 3, 2, 1, 2);
  EdFind = new QLineEdit(this);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  g->addWidget(EdFind, 4, 0, 1, 2);
  auto button = [&](const char* text, int row, int col) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    g->addWidget(b, row, col);
    return b;
  };
  ButFind = button("Найти", 4, 2);
  ButFindLast = button("Найти след.", 4, 3);
  ButFirst = button("Начало", 5, 0);
  ButLast = button("Конец", 5, 1);
  ButPrev = button("<<", 5, 2);
  ButNext = button(">>", 5, 3);
  ButSave = button("Сохранить", 6, 0);
  ButRef = button("Обновить", 6, 1);

  // The lock is taken here and released when the window goes.
  file_ = TRedFile::Open(kind);

  // The connections below keep pointers into this State, so file_ must not be replaced while the
  // window lives.
  RedState& s = file_->State;
  const std::pair<QLineEdit*, int32_t*> fields[] = {{EdNom, &s.Nom}, {EdD, &s.D},   {EdM, &s.M},
                                                    {EdG, &s.G},     {EdBP, &s.BP}, {EdEP, &s.EP}};
  for (const auto& [ed, v] : fields) {
    // Ordinary copies, because a lambda cannot capture a structured binding before C++20.
    QLineEdit* e = ed;
    int32_t* value = v;
    connect(e, &QLineEdit::editingFinished, this, [this, e, value] { takeInt(e, *value); });
  }
  connect(CBoxF1, &QCheckBox::toggled, this, [this](bool on) { file_->State.F1 = on; });
  connect(CBoxF2, &QCheckBox::toggled, this, [this](bool on) { file_->State.F2 = on; });
  // The number goes to FindNom before either search starts; a text that is no integer stops here,
  // with the focus back in EdFind.
  auto find = [this](bool next) {
    if (!takeInt(EdFind, file_->FindNom)) return;
    if (next ? file_->FindLast() : file_->Find()) VideoRefresh();
  };
  connect(ButFind, &QPushButton::clicked, this, [find] { find(false); });
  connect(ButFindLast, &QPushButton::clicked, this, [find] { find(true); });
  const std::pair<QPushButton*, void (TRedFile::*)()> steps[] = {
      {ButFirst, &TRedFile::GoFirst}, {ButLast, &TRedFile::GoLast}, {ButPrev, &TRedFile::GoPrior},
      {ButNext, &TRedFile::GoNext},   {ButSave, &TRedFile::Save},   {ButRef, &TRedFile::Refresh}};
  for (const auto& [b, step] : steps) {
    const auto op = step;
    connect(b, &QPushButton::clicked, this, [this, op] {
      ((*file_).*op)();
      VideoRefresh();
    });
  }
}

TFormRed::~TFormRed() = default;

// Spaces around the number do not matter: " 12 " gives 12, while an empty text, "1a" or a number
// beyond 32 bits fails. The edit keeps its wrong text until the next VideoRefresh.
bool TFormRed::takeInt(QLineEdit* ed, int32_t& v) {
  bool ok = false;
  const int32_t x = ed->text().trimmed().toInt(&ok);
  if (!ok) {
    ed->setFocus();
    return false;
  }
  v = x;
  return true;
}

void TFormRed::VideoRefresh() {
  const RedState& s = file_->State;
  EdNom->setText(QString::number(s.Nom));
  LabPos->setText(QString::number(file_->Pos));
  EdBP->setText(QString::number(s.BP));
  EdEP->setText(QString::number(s.EP));
  EdD->setText(QString::number(s.D));
  EdM->setText(QString::number(s.M));
  EdG->setText(QString::number(s.G));
  // Without the blockers setChecked would emit toggled and write the flags back into State. The
  // edits need none, since setText does not emit editingFinished.
  const QSignalBlocker b1(CBoxF1), b2(CBoxF2);
  CBoxF1->setChecked(s.F1);
  CBoxF2->setChecked(s.F2);
  repaint();
}

// Later showings skip the refresh, so a text still being edited survives a hide and show.
void TFormRed::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (!shownOnce_) {
    shownOnce_ = true;
    VideoRefresh();
  }
}

}  // namespace lmw

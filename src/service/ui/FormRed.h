#pragma once
// The header editors of the store: number, flags, line positions and date
// of one header at a time, with navigation and search.
#include <memory>

#include "common/ui/FormFundament.h"
#include "service/RecordEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw {

class TFormRed : public TFormFundament {
  Q_OBJECT
 public:
  TFormRed(TRedFile::Kind kind, const QString& caption, QWidget* owner = nullptr);
  ~TFormRed() override;

  QLineEdit *EdNom, *EdD, *EdM, *EdG, *EdBP, *EdEP, *EdFind;
  QLabel* LabPos;
  QCheckBox *CBoxF1, *CBoxF2;
  QPushButton *ButFind, *ButFindLast, *ButFirst, *ButLast, *ButPrev, *ButNext, *ButSave, *ButRef;

  void VideoRefresh();
  TRedFile& file() { return *file_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // An edit's text into a value of the state; a text that is no integer
  // keeps the value and the focus.
  bool takeInt(QLineEdit* ed, int32_t& v);
  std::unique_ptr<TRedFile> file_;
  bool shownOnce_ = false;
};

class TFormRedNkl : public TFormRed {
  Q_OBJECT
 public:
  explicit TFormRedNkl(QWidget* owner = nullptr)
      : TFormRed(TRedFile::Nkl, QStringLiteral("Редактирование БД / расход.нк."), owner) {}
};

class TFormRedVnk : public TFormRed {
  Q_OBJECT
 public:
  explicit TFormRedVnk(QWidget* owner = nullptr) : TFormRed(TRedFile::Vnk, QStringLiteral("FormRedVnk"), owner) {}
};

class TFormRedPrh : public TFormRed {
  Q_OBJECT
 public:
  explicit TFormRedPrh(QWidget* owner = nullptr)
      : TFormRed(TRedFile::Prh, QStringLiteral("Редактор приходных накладных"), owner) {}
};

// The acceptance-transfer acts' editor: the same eight fields of "wz_a.dat".
class TFormRedWork : public TFormRed {
  Q_OBJECT
 public:
  explicit TFormRedWork(QWidget* owner = nullptr)
      : TFormRed(TRedFile::Work, QStringLiteral("Редактор приемо-сдаточных актов"), owner) {}
};

}  // namespace lmw

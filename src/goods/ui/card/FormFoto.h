#pragma once
// "Фотография товара": the stored photo of one goods item, another picture
// loaded and saved as its photo.
#include <QByteArray>

#include "common/ui/FormFundament.h"

class QLabel;
class QPushButton;

namespace lmw::goods {

class TFormFoto : public TFormFundament {
 public:
  TFormFoto(int32_t code, const QString& name, QWidget* parent = nullptr);

  void ButLoadClick();
  void ButSaveClick();
  bool HasPicture() const { return !Picture.isEmpty(); }

  int32_t Code;
  QLabel *LabName, *Img;
  QPushButton *ButLoad, *ButSave;
  QByteArray Picture;  // the bytes shown
  bool FlagLoad = false;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void showPicture();
};

// Opens the window modally for one goods item.
void ShowFotoTov(int32_t code, const QString& name, QWidget* owner = nullptr);

}  // namespace lmw::goods

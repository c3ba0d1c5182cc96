#pragma once
// "Работа с облачным диском" (the disk's quota over WebDAV) and
// "Облачное резервное копирование" (a backup archive sent by FTP). Their
// settings are the workstation's, entered in the windows.
#include "common/ui/FormFundament.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lmw::web {

class TFormWebDAV : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormWebDAV(QWidget* owner = nullptr);
  ~TFormWebDAV() override;
  void ButStartClick();
  QString CaFile;  // trusted besides the system's certificates (tests)

  QLineEdit *EdHost = nullptr, *EdToken = nullptr;
  QPushButton* ButStart = nullptr;
  QPlainTextEdit* MInfo = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void save();
};

class TFormRCopyWeb : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRCopyWeb(QWidget* owner = nullptr);
  ~TFormRCopyWeb() override;
  void ButStartClick();   // the archive made and sent
  void BitBtn1Click();    // the second client's try
  bool SendToFTP(const QString& path);

  QLineEdit *EdServer = nullptr, *EdUser = nullptr, *EdPassword = nullptr, *EdArchive = nullptr;
  QPushButton *ButStart = nullptr, *BitBtn1 = nullptr;
  QPlainTextEdit* MInfo = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void save();
};

}  // namespace lmw::web

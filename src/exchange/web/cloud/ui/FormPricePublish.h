#pragma once
// The stock published for outside readers: the web shop's price list
// (templates, FTP), the mini edition's stock file and the information
// server's stock file. Each has RunWork for its command-line job, which
// sets the property JobExitCode to 1 when the run failed.
#include <QPointer>
#include <memory>

#include "common/ui/FormFundament.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lmw::print {
class TEditForm;
}

namespace lmw::web {

class ServicePost;

class TFormPriceToInternet : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPriceToInternet(QWidget* owner = nullptr);
  ~TFormPriceToInternet() override;
  Q_INVOKABLE void RunWork();
  void ButRunClick();
  void ButModelClick(int n);  // 1: "model.txt", 2: "model2.txt"
  // The template's path, the file made empty when missing.
  static QString ModelFile(int n);

  QLineEdit *EdFileName = nullptr, *EdFileName2 = nullptr, *EdCount = nullptr;
  QComboBox *ComBoxCode = nullptr, *ComBoxSh = nullptr;
  QPushButton *ButRun = nullptr, *ButModel = nullptr, *ButModel2 = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QPointer<print::TEditForm> Editor;
  QString ResultFile2;  // the second name read when the window opened

 protected:
  void closeEvent(QCloseEvent* e) override;
};

class TFormPriceToMini : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPriceToMini(QWidget* owner = nullptr);
  ~TFormPriceToMini() override;
  Q_INVOKABLE void RunWork();
  QLineEdit* EdServer = nullptr;
  QPushButton* ButRun = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::unique_ptr<ServicePost> post_;
};

class TFormPriceToDiscount : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPriceToDiscount(QWidget* owner = nullptr);
  ~TFormPriceToDiscount() override;
  Q_INVOKABLE void RunWork();
  QPushButton* ButRun = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;

 private:
  std::unique_ptr<ServicePost> post_;
};

}  // namespace lmw::web

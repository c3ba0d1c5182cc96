/*
 * Declares the message window, which gathers folder, title and text and leaves the sending to its
 * TSendMesTP core. The three properties give access to these texts by name as plain strings, while
 * the widgets behind them are the members ending in Box.
 */
#pragma once
// "Отправка сообщения торговому приедставителю": a message to one
// representative's handheld or to all, through the message server, logged.
#include <QString>

#include "common/ui/FormFundament.h"
#include "exchange/handhelds/packages/SendMes.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw::reps {

class TFormSendMesTP : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(QString EdTitle READ title WRITE setTitle)
  Q_PROPERTY(QString EdMes READ mes WRITE setMes)
  Q_PROPERTY(QString ComBoxDir READ dir WRITE setDir)
 public:
  explicit TFormSendMesTP(QWidget* parent = nullptr);

  TSendMesTP Core;
  QTabWidget* PageControl1 = nullptr;
  QComboBox* ComBoxDirBox = nullptr;
  QLineEdit *EdTitleBox = nullptr, *EdMesBox = nullptr;
  QPushButton *ButSend = nullptr, *ButSendAll = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;

  // Goes straight to Core, without the recipient check or the filling of blanks; the two click
  // handlers do both before they call it.
  void SaveAndSendMes(const QString& dir, const QString& title, const QString& mes) {
    Core.SaveAndSendMes(dir, title, mes);
  }
  void ButSendClick();
  void ButSendAllClick();

  QString title() const;
  void setTitle(const QString& s);
  QString mes() const;
  void setMes(const QString& s);
  QString dir() const;
  void setDir(const QString& s);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillBlank();
};

}  // namespace lmw::reps

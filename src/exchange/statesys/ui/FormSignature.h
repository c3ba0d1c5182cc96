#pragma once
// Работа с системой "Честный знак" (the marking operator's key and a test
// signature) and "Работа с ЭЦП" (the personal certificates and a test
// signature).
#include <memory>

#include "common/ui/FormFundament.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lmw {

namespace net {
class HttpClient;
}
namespace marking {
struct ZnakSettings;
}

class TFormZnak : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormZnak(QWidget* parent = nullptr);
  ~TFormZnak() override;
  QLineEdit *EdServer = nullptr, *EdSertNum = nullptr, *EdPas = nullptr, *EdHost = nullptr;
  QPushButton *ButSave = nullptr, *ButGetToken = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  std::unique_ptr<net::HttpClient> IdHTTPReq;
  std::unique_ptr<marking::ZnakSettings> Settings;  // as saved last
  void FormCreate();
  void ButSaveClick();
  void ButGetTokenClick();
};

class TFormCriptoPro : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormCriptoPro(QWidget* parent = nullptr);
  QLineEdit *EdSerialNumber = nullptr, *EdPin = nullptr;
  QCheckBox* CBoxAction = nullptr;
  QPushButton* ButListSert = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  void ButListSertClick();
  // The test PIN: lmw.ini [CriptoPro] "Pin", sealed by the user's key.
  static QString StoredPin();
  static void StorePin(const QString& pin);
};

}  // namespace lmw

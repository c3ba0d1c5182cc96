#pragma once
// The ATOL web-server register window's work, without the window: each task
// posted in a request of its own (a fresh identifier wraps it) to the
// vendor's web server, a fixed wait, one reading of the request's state
// into the operation log, the request and answer files, the device list and
// the window's settings of section "KKM".
#include <memory>

#include "kkm/KkmAtol10.h"

namespace lmw::net {
class HttpClient;
}

namespace lmw::kkm {

// The web server's port; tests point the window at their loopback server.
int AtolWebPort();
void setAtolWebPort(int port);  // 0 restores 16732

class TKkm2019AtolWeb : public TKkmAtol10 {
 public:
  TKkm2019AtolWeb();
  ~TKkm2019AtolWeb() override;

  void FormCreate();
  // The settings read on show and written on hide.
  void ReadShowSettings();
  void WriteHideSettings();

  QString SelGUID;
  QString LogDir;
  bool CBoxNot2108 = false;
  QStringList DeviceItems;  // the items of ComBoxID

  struct State {
    bool read = false;      // an answer was read
    bool allReady = false;  // every sub-task "ready" without an error code
    QString why;
  };
  Sent SendTask(const QStringList& lines, const QString& type);
  State GetResult(const QString& name);
  // "Результат последней операции"; true when it completed a pending sale
  // (the window then closes).
  bool ResultButton();
  void LoadDeviceList();
  // The phone of the invoice into the phone field.
  QString TelFromSelTel() const;

  QString PostUrl() const;
  QString StateUrl() const;
  QString DevicesUrl() const;

 protected:
  Sent SendLines(const QStringList& lines, const QString& type) override { return SendTask(lines, type); }
  Sent SendText(const QString& text, const QString& type) override { return SendTask({text}, type); }
  void MarksCheck() override;
  bool MeasurementUnit() const override { return !CBoxNot2108; }
  void Unconfirmed(bool ret) override;

 private:
  QString base() const;
  QString id() const;
  std::unique_ptr<net::HttpClient> req1_, req2_, req3_;
  QString pendingGuid_;  // a sale or return posted but not confirmed yet
  bool pendingRet_ = false;
};

}  // namespace lmw::kkm

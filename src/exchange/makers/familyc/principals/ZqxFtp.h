#pragma once
// The Зелмарк-М exchange server: the export folder's "*.txt" files sent
// (each replacing a same-named file on the server, deleted here once up)
// and the server's "*.res" answers fetched into the folder. The password
// travels only to the server: never shown, never logged.
#include <QString>
#include <functional>

namespace lmw::maker {

struct MakerSettings;

struct ZqxTransfer {
  bool connected = false;
  int done = 0, errors = 0;
  QString error;  // the last failure's reason (the server's answer)
};

// Progress: the gauge's percent.
ZqxTransfer SendExchangeFiles(const MakerSettings& s, const std::function<void(int)>& progress = {});
ZqxTransfer GetExchangeAnswers(const MakerSettings& s);

// The closing boxes' texts.
QString ZqxSendText(const ZqxTransfer& t);
QString ZqxGetText(const ZqxTransfer& t);

}  // namespace lmw::maker

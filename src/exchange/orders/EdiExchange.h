#pragma once
// The EDI exchange of a retail chain's operator: the settings of its
// Global.ini section, the local exchange folder (InBox, OutBox and the run
// archives), the transfers with the operator's FTP box, and the processing
// run over the fetched messages. Every step writes its lines to the memo.
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::orders {

// Which chain's operator: the section, the box folders and the tables.
struct EdiDialect {
  const char* section;  // "EDI_9x7", "EDI_Ragul"
  const char* boxIn;    // the box's folder of messages for us
  const char* boxOut;   // the box's folder we put into
  bool useCode;         // has the "FlagUseCode" key
};
const EdiDialect& Edi9x7();
const EdiDialect& EdiRagul();

struct EdiSettings {
  QString MobDir, Server, SDir, User, Pass, SELLER_GLN, BUYER_GLN, CodeTT;
  bool PassUnreadable = false;  // sealed with another installation's key: read as empty
  bool FlagTest = false, FlagUseCode = false;
  // Read from the dialect's section; the password opened from its sealed form
  // (a plain one of an older version is still taken).
  void load(const EdiDialect& d);
  // Written trimmed; the password sealed.
  void save(const EdiDialect& d) const;
};

class EdiExchange {
 public:
  EdiExchange(const EdiDialect& d, EdiSettings& s) : D(d), S(s) {}
  const EdiDialect& D;
  EdiSettings& S;
  QStringList Memo;
  std::function<void()> onMemo;
  // Reads one order message; throws when it cannot be processed.
  std::function<void(const QString& path)> readOrder;

  void ReceiveFromFtp();
  void SendToFtp();
  // False when a message failed: it and those after it stay in InBox.
  bool ProcessInBox();
  // A new run folder "yyyy-mm-dd_<GUID>" in ArhInBox or ArhOutBox.
  QString NewRunFolder(const QString& arh) const;
  QString Box(const char* sub) const;

 private:
  void line(const QString& s);
  void start();
  // The memo started; false (with its line) when there is no exchange folder.
  bool prepareFolder();
};

}  // namespace lmw::orders

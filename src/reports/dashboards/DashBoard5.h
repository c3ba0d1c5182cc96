#pragma once
// Personal discount offers: buyers whose purchases over the last 14 days
// fell against the 14 days before, each offered one goods item at 5 % below
// what the buyer recently paid; the offers kept in the showcase's
// LOG_DISCOUNT journal and sent to the buyers' phones as SMS through the
// gateway of section [SMS] of Global.ini. QtCore.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/sales/RecDashB.h"
#include "reports/framework/RepGrid.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::reports {

class TDashBoard5 {
 public:
  TDashBoard5();
  bool FlagAuto = false;
  QDate D;
  RepGrid Grid;  // 9 columns, row 0 the headings
  // The buyers of the last calculation in the grid's order, with their offers.
  std::vector<TRecDashB> SelList;
  // The goods rows the last calculation looked at to offer the buyers their
  // goods: each row once, however many buyers are offered.
  int64_t RowsLookedAt() const { return rowsLooked_; }
  // The rows of the last calculation ("code=buyer" and "buyer=0" keys).
  TextKeyMap<TRecDashB> ListRepT, ListRepKl;
  std::function<void(int, int)> progress;
  // Where section [SMS] lives (the shared Global.ini unless a test gives another).
  ini::IniFile* Settings = nullptr;

  void InitGrid();
  void CalcDiscounts();

  // 11 characters, the first "8", all digits.
  static bool IsValidPhone(const QString& phone);

  // The offers of SelList stored for tomorrow to today + 15 days; the names
  // of the buyers whose offer was not stored (the showcase refused it).
  struct Added {
    int stored = 0;
    QStringList failed;
  };
  Added AddSelectionToJournal();

  // The journal: every offer ending today or later, by buyer name; false
  // (with the reason) when the showcase cannot be read.
  std::vector<TRecLogDiscount> Journal;
  bool LoadJournal(QString& why);
  RepGrid JournalGrid() const;  // the 8 columns of the journal page

  // The gateway settings; Pass is the password as the user typed it.
  struct Sms {
    QString Mes, Server, User, Pass;
  } S;
  void LoadSettings();
  // The password sealed with the installation's key; throws sys::SecretError
  // before anything is written when it cannot be sealed.
  void SaveSettings() const;
  static QString DefaultServer();

  // The message of an offer: the template in the Windows-1251 character
  // set with "[Дата]", "[Товар]" and "[Цена]" filled in.
  static QString SmsText(const QString& tmpl, const TRecLogDiscount& r);
  // The request: each query value percent-encoded on its own, so that no
  // text of an offer or of the settings can add or change a parameter.
  QString SmsUrl(const TRecLogDiscount& r) const;
  struct SmsOutcome {
    bool sent = false;     // the gateway answered "OK"
    bool stored = true;    // the sent flag reached the journal
    QString reply;         // the gateway's answer (the password masked), cut to 255
  };
  // Sends an offer; on "OK" marks it sent and stores it again.
  SmsOutcome SendSms(TRecLogDiscount& r) const;

 private:
  int64_t rowsLooked_ = 0;
  ini::IniFile& ini() const;
  std::unordered_map<int64_t, TRecDashB*> atT_, atKl_;
};

}  // namespace lmw::reports

#pragma once
// The counterparty directory's memory: four buffers of compact items
// (clients, accounts, groups, own organisations), loaded from the card files
// in file mode or from KLIENT in SQL mode, and every lookup by code the rest
// of the program asks of it. One instance lives from start to end of the
// program (KlientDir()); the directory window works on it.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsClient.h"

namespace lmw {

// The directory's four buffers: clients, accounts, groups, own organisations.
enum class KlDirBuf { Kl, Sh, Gr, Org };

class TKlientDir : public KlientSource {
  // The storage's two sides load the buffers and read the cards.
  friend class FileClientStorage;
  friend class SqlClientStorage;

 public:
  TKlientDir();
  ~TKlientDir() override;
  TKlientDir(const TKlientDir&) = delete;
  TKlientDir& operator=(const TKlientDir&) = delete;

  // ---- buffers ----
  TStGCollect StGBufKl, StGBufSh, StGBufGr, StGBufOrg;
  bool FlagReadKl = false, FlagReadSh = false, FlagReadGr = false, FlagReadOrg = false;
  // Whether the clients buffer waits for a reload (a card of this
  // workstation was written). It keeps beside it the span of client codes a
  // group lookup may read straight from GrArray, closed while it is set, so
  // that the lookup tests one word for both.
  class StaleFlag {
   public:
    StaleFlag& operator=(bool on) {
      on_ = on;
      open_ = on ? 0 : span_;
      return *this;
    }
    StaleFlag& operator=(const StaleFlag&) = delete;
    operator bool() const { return on_; }  // NOLINT: read as the flag it is
    void setSpan(uint32_t span) {
      span_ = span;
      open_ = on_ ? 0 : span;
    }
    uint32_t open() const { return open_; }

   private:
    uint32_t open_ = 0, span_ = 0;
    bool on_ = false;
  };
  StaleFlag FlagWriteKl;
  bool FlagWriteSh = false, FlagWriteGr = false, FlagWriteOrg = false;
  // Modification times (ns since the epoch) of the files at the last load.
  int64_t DTReadKl = 0, DTReadSh = 0, DTReadGr = 0, DTReadOrg = 0;
  // SQL mode: the change counter at each buffer's last load.
  int64_t VerKl = 0, VerSh = 0, VerGr = 0, VerOrg = 0;
  // Group of each client by code, -1 where none (both modes: lookups of
  // random codes stay in one array instead of chasing items).
  std::vector<int32_t> GrArray;
  std::set<QString> GrupList;    // client tree: codes of parent clients
  int32_t BufKod = -1001;
  Pk BufRec;
  TDateTime BufTime = 0;
  Pk SelRec;

  // Clears the read flags and file times and loads all four buffers.
  void Init();
  // Marks clients, accounts and groups stale and forgets their file times.
  void SetFlagWrite();
  // The timers' work: the next file-mode refresh compares file times again.
  void ClearReadFlags();
  void LoadGrupList();
  void SetFlagGrup();

  // ---- cards ----
  Pk AttrKS(int32_t Kod);
  Pk AttrKS(int32_t Kod, std::map<QString, TKlElem>& L);
  Pk AttrKSBuf(int32_t Kod);
  const TKlElemOpt* FastAttrKS(int32_t Kod);

  // ---- names and texts ----
  // "Все" for a code the buffers do not hold, "Учетные счета" for -2.
  QString NameKS(int32_t Kod) const override {
    // As GrupKlDir: a client code of the table while nothing asks for a
    // reload takes its name straight from the index, in the caller's loop.
    if (static_cast<uint32_t>(Kod) - 1001u < FlagWriteKl.open() && !g_->FlagNetWork) [[likely]]
      return klNames_[size_t(Kod)];
    return nameKSOutside(Kod);
  }
  QString nameKSOutside(int32_t Kod) const;
  QString FullNameKS(int32_t Kod);
  QString NameAndAdresKS(int32_t Kod);
  QString NameAndTelKS(int32_t Kod);
  QString AdresAndTelKS(int32_t Kod);
  QString PrimAndTelKS(int32_t Kod);
  QString NameAndKredKS(int32_t Kod, int32_t& DOfKr);
  QString TelKS(int32_t Kod);
  QString AdresKS(int32_t Kod);
  QString PrimKS(int32_t Kod);
  QString DopInfoKS(int32_t Kod);
  QString EMailKl(int32_t Kod);
  QString UIDKl(int32_t Kod);
  QString InfoKS(int32_t Kod, const QString& Param, int Ind);
  int32_t KodKS(const QString& Name);
  int32_t KodKS_UID(const QString& FindUID);

  // ---- attributes ----
  int32_t GrupKl(int32_t Kod) const override;
  int32_t GrupKlDir(int32_t Kod) {
    // One unsigned compare keeps out the accounts and groups (codes to 1000),
    // the codes past the table and a stale buffer; on a network every
    // lookup goes by the refresh rule.
    if (static_cast<uint32_t>(Kod) - 1001u < FlagWriteKl.open() && !g_->FlagNetWork) [[likely]]
      return GrArray[size_t(Kod)];
    return grupKlOutside(Kod);
  }
  int32_t grupKlOutside(int32_t Kod);
  int32_t grupKlSlow(int32_t Kod);
  bool CardKS(int32_t code, Pk& card) const override;
  QString NameOrgKS(int32_t n) const override { return NameOrgDir(n); }
  bool OrgCardKS(int32_t n, Pk& card) const override;
  int32_t RightKl(int32_t Kod);
  int32_t MCodeKl(int32_t Kod);
  int32_t MCodeKl(int32_t Kod, int32_t& Code1, int32_t& Code2, int32_t& Code3, int32_t& Code4);
  int32_t MCodeKl3(int32_t Kod);
  int32_t OrgCodeKl(int32_t Kod);
  int32_t CellCodeKl(int32_t Kod);
  int32_t CodeChanKl(int32_t Kod);
  int32_t CodeChan2Kl(int32_t Kod);
  int32_t DayOnCredKl(int32_t Kod);
  int32_t TTCodeKl(int32_t Kod);
  int32_t CodeNetKl(int32_t Kod);
  double PSaleKl(int32_t Kod);
  int32_t CarCodeKl(int32_t Kod);
  int32_t CarCodeKl(int32_t Kod, std::array<int32_t, 7>& ACode);
  bool FlagDayRKl(int32_t Kod, int IndDay);
  void KlientGPS(int32_t Kod, double& N, double& E);
  TDateTime DogDateKl(int32_t Kod);
  int32_t OrgCodeOrg(int32_t Kod);
  int32_t FindGrupKl(int32_t Kod);
  int TestInGrup(int32_t Kod, int32_t KodGr);
  bool TestInGrupB(int32_t Kod, int32_t KodGr) { return TestInGrup(Kod, KodGr) > 0; }
  bool IsGrup(int32_t TestKod);
  // Whether the accounts buffer holds the account (in SQL mode a new
  // database has no rows for its 101 account slots until they are saved).
  bool HasAccountRow(int32_t Kod);
  int32_t MaxKodKl() const { return StGBufKl.Count() + 1000; }

  // ---- searches, organisations ----
  int32_t FindKlOfBarCode(const QString& Text);
  const TKlElemOpt* FindKlOfInn(const QString& StINN, const QString& StFind) const;
  QString NameOrgDir(int32_t N) const;
  Pk AttrOrg(int32_t N);
  int OrgCount();
  // Organisations as (name as stored, code N + 100).
  std::vector<std::pair<QString, int32_t>> LoadOrgStrings();

  // Buffer refreshes, bound to each buffer's SetData.
  void StGBufKlSetData();
  void StGBufShSetData();
  void StGBufGrSetData();
  void StGBufOrgSetData();

 private:
  static constexpr int bKl = 0, bSh = 1, bGr = 2, bOrg = 3;  // KlDirBuf as indexes
  void loadFile(KlDirBuf which);
  void loadSql(KlDirBuf which);
  void indexClients();
  bool writeFlag(int b) const;
  void clearWriteFlag(int b);
  // The names by client code, "Все" where the buffer holds no such code: a
  // lookup by the hundred thousand touches one text slot each, as a plain
  // list of names would.
  std::vector<QString> klNames_;
  // A client lookup may skip the refresh rule: nothing asks for a reload.
  bool quiet() const { return !FlagWriteKl && !g_->FlagNetWork; }
  const Globals* g_ = &globals();  // the one settings object, kept for the hot path
  void refreshSh();
  void refreshGr();
  void refreshOrg();
  void refreshKl(int32_t Kod);
  const TKlElemOpt* findKl(int32_t Kod);
  static const TKlElemOpt* scan(const TStGCollect& c, int32_t Kod);
  const TKlElemOpt* findAny(int32_t Kod, bool sh, bool gr, bool kl, bool klDirect);
  Pk orgCache_;
  int32_t orgCacheN_ = -999;
  TDateTime orgCacheTime_ = 0;
};

// While one lives on this thread, a run's cards are read once. The file
// side keeps the card files open from one card read to the next and reads
// only the card: for a run that reads many cards under the store lock it
// holds, so the files stay as they are meanwhile. Each file is opened at its
// first card, as a single read opens it, and gives the same cards and the
// same errors. The database side keeps each card read; once a run has asked
// more than a few of a kind, it reads that kind's cards in one statement and
// reads alone only a card not among them (one added meanwhile). A card this
// process writes meanwhile drops what was kept. A scope opened inside
// another leaves the outer one's cards in force.
class KlientCardsKept {
 public:
  KlientCardsKept();
  ~KlientCardsKept();
  KlientCardsKept(const KlientCardsKept&) = delete;
  KlientCardsKept& operator=(const KlientCardsKept&) = delete;

 private:
  bool owner_ = false;
  bool mappedHere_ = false;
};

// The directory of the program: the installed one, else one created on
// first use.
TKlientDir& KlientDir();
// Makes dir the program's directory and counterparty source (not owned).
void SetKlientDir(TKlientDir* dir);
// At start: loads the program's directory and installs it.
void InstallKlientDir();

// Unit-level procedures over the directory.
bool TestAccessKl(int32_t CodeKl);
bool TestGrupInList(int32_t Kod, const QString& List);
// The twin the sales-force exchanges call: ";" + the client's group + ";"
// in ";" + List + ";" (List holds codes each followed by ";").
bool TestGrupInList2(int32_t Kod, const QString& List);
bool TestKlCondSel(int32_t Kod, int32_t Cond, bool UseCond, bool UseSel);
bool TestKlGrupSel(int32_t Kod, int32_t Cond);
bool TestKlCondList(int32_t Kod, int32_t Cond, const QString& List);
bool TestKlListNot(int32_t Kod, int32_t Cond);
bool TestTopGrupInList(int32_t Kod, const QString& List);
bool TestMCodeKl(int32_t Kod, int32_t Code);
bool TestCodeChanKl(int32_t Kod, int32_t Code);
bool TestKlCode(int32_t Kod);
QString CutNameAt(const QString& Name, const QString& Marker);
QString InnKS(int32_t Kod);
QString InnKppKS(int32_t Kod, const QString& Sep);
QString InnKppKSCut(int32_t Kod, const QString& Sep, QString& InnOut, int MaxLen);
QString OrgOrFirmName(int32_t N);
QString OrgOrFirmAdres(int32_t N);
QString OrgOrFirmTel(int32_t N);
QString CurOrgName();
QString CurOrgAdres();
QString CurOrgTel();
// Client names as "name (code)" with the code.
std::vector<std::pair<QString, int32_t>> LoadKlNameStrings();

// The program-wide marked and excluded client lists (codes as text).
std::set<QString>& MarkedKlList();
std::set<QString>& ExcludedKlList();

}  // namespace lmw

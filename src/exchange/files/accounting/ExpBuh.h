#pragma once
// The export of documents to the accounting program 1C 7.x: the fourteen
// transfer files and their record writers, the run over a period's
// documents in either storage mode (the conditions of the transfer window,
// the drivers of each document kind, the client list), the information on
// the last export and the single-document export that the document editors
// append to the batch in the temporary folder. The windows read their
// controls into the options and conditions here and show the results; the
// two storage sides are behind buhExportStorage().
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/files/IECond.h"
#include "exchange/files/accounting/BuhExportStorage.h"  // the record types, the seam

class QFile;

namespace lmw {
struct TAccountRec;
}  // namespace lmw

namespace lmw::exchange {

// The transfer files, in the order of the window's fields.
enum BuhFile {
  fTrans,
  f2016,
  f2014,
  f2006,
  f2007,
  f2008,
  f2013,
  f2007P,
  f2007R,
  fPKO,
  fRKO,
  fBank,
  fMoney,
  fErrorLog,
  kBuhFiles
};
QString BuhFileName(BuhFile f);
// The files the single-document export appends to, and the ones the
// selected-documents export copies to the export folder (in that order).
extern const std::array<BuhFile, 10> kBuhTempFiles;
extern const std::array<BuhFile, 9> kBuhCopiedFiles;
inline const char16_t kClientListName[] = u"Список клиентов для 1С.txt";
inline const char16_t kInnErrorsName[] = u"Ошибки ИНН.txt";

// The window's options, read by the writers and drivers when they write.
struct TBuhOptions {
  bool MainN = false;        // "Использовать основные номера"
  bool NomSF = false;        // "Добавлять номер счет-фактуры"
  bool Prim = false;         // "Добавлять примечания"
  bool ChReturn = false;     // "Смена типа документа для возвратных накладных ..."
  QString DopSt = QStringLiteral("ВН");
  bool UniverCode = false;   // "Использовать универсальные коды клиентов"
  bool NotNDS = false;       // "Экспорт без НДС"
  bool ReplaceName = false;  // FlagReplaceName
  bool SFPrh = false, BuhCen = false, UsePrNDS = false;
  bool Grup = false, SFNkl = false, Sort = false, Return = false, UseKSF = false, FindSF = false;
  bool UC = false;  // "Использовать учетные цены"
  bool One = false;  // "Наценка 1 коп. на закупочную цену"
  int PR = 0;        // ComBoxPR: 0 "помечать как приход"
  bool Bank = false, WorkBank = false, WorkNal = false, DopSum = false, OneDat = false;
  TDateTime DTPOne = 0;
  int32_t CodeShI = -1, CodeShP = -1, CodeShAc = -1, CodeShAcNal = -1;
  // Organisations chosen (1000 all, else the number documents store).
  int32_t SelOrgPrh = 1000, SelOrgNkl = 1000, SelOrgAc = 1000;
};

// The counts of the information window.
struct TBuhInfo {
  int Prh = 0, Nkl = 0, BankIn = 0, BankOut = 0, NalIn = 0, NalOut = 0;
  QStringList lines;  // the window's text
  int innErrors = -1;  // listed clients, -1 when not reported
};

class TExpBuh7 {
 public:
  TExpBuh7();
  ~TExpBuh7();
  TExpBuh7(const TExpBuh7&) = delete;
  TExpBuh7& operator=(const TExpBuh7&) = delete;

  TIECond cond;
  TBuhOptions opt;
  // Progress by stage (position, maximum, stages, stage), and the progress
  // window's hiding; none by default.
  std::function<void(qint64, qint64, int, int)> progress;
  std::function<void()> progressDone;

  // ---- the run (the window's "Выполнить" after its question) ----
  // The conditions and options set, the files rewritten into cond.Dir, every
  // chosen document written, the client list after them; the counts of the
  // information window afterwards. File mode: under the store's write lock,
  // on the copy when useCopy says so.
  TBuhInfo Work();
  // The copy offer of a file-mode run; installed by the window.
  std::function<void(bool& switched)> useCopy;
  std::function<void()> unUseCopy;

  // ---- single documents, into the batch of the temporary folder ----
  void InitExportTemp();
  // false when no stored document has that number.
  bool MoveNklTemp(int32_t n, int CodeCen);
  bool MovePrhTemp(int32_t n);
  bool MoveVnkTemp(int32_t n);
  // The selected-documents export: the batch's files copied line by line
  // into cond.Dir, then the information.
  TBuhInfo CopyBatch();

  // The information on the export in folder dir ("1sb2007.txt" counted; an
  // input or output error when it is missing); withInn reports the tax
  // number checks of the run that just ended.
  TBuhInfo Info(const QString& dir, bool withInn);

  // ---- conditions ----
  bool IsMoveNkl(const Naklad_1& r) const;
  bool IsMovePrh(const Prihod_1& r) const;
  bool IsMoveVnk(const Vdok_1& r) const;
  bool IsMoveWork(const Work_1& r) const;
  bool IsMoveAc(const TAccountRec& r) const;
  bool IsMoveAcDop(const TAccountRec& r) const;
  bool IsCashSide(int32_t x) const;

  // ---- drivers ----
  void MoveNkl(const Naklad_1& Rec, int CodeCen);
  // MoveNkl of each header in order, done(i) after header i. With
  // linesShared (the storage gives every header's lines where any thread
  // may look at them) the documents are made in parts at once, each part's
  // lines written after the part before it: the files are those of the
  // documents one by one.
  void MoveNkls(const std::vector<Naklad_1>& heads, int CodeCen, bool linesShared,
                const std::function<void(size_t)>& done);
  // The parts MoveNkls makes its documents in: 0 by the machine's cores
  // (tests set a count); the parts its last call made them in.
  int parts = 0;
  int lastParts() const { return lastParts_; }
  void MovePrh(const Prihod_1& Rec);
  void MoveVnk(const Vdok_1& Rec);
  void MoveWork(const Work_1& Rec);
  void MoveAc(const TAccountRec& Rec);
  void MoveKl(const QString& dir);

  // ---- lists ----
  void LoadInfoSF();
  int32_t GetInfoSF(int32_t DocN) const;
  QString GetReplaceName(int32_t NN) const;
  QString SelectCodeKl(int32_t Code) const;
  const std::set<QString>& ProtINN() const { return ListProtINN; }

  // ---- writers (whole lines, into the open files) ----
  void GenZag(const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN, const QString& KPP,
              const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim);
  void GenZag2014(const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN, const QString& KPP,
                  const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim, int32_t KlCode);
  void GenZag2016(const QString& Name, TDateTime Dt, int32_t Nom, QString INN, QString KPP, const QString& Adres,
                  int32_t RealNom, int32_t NomSF, const QString& Prim, int32_t Kod, int32_t DopNom);
  void GenStr(const QString& name, const QString& country, double kol, double cen, double sum, double nds, double nsp,
              double pnds, const QString& gtd);
  void GenStr2006(const QString& tag, int32_t code, TDateTime dt, int32_t nom, int32_t i1, int32_t i2,
                  const std::array<double, 7>& sums);
  void GenZag2007P(const Prihod_1& Rec, bool FlagReturn2);
  void GenZag2007R(const Naklad_1& Rec, bool FlagReturn, bool FlagReturn2);
  void GenZag2007V(const Vdok_1& Rec, int Code);
  void GenZag2007W(const Work_1& Rec);
  void GenZag2008P(const Prihod_1& Rec);
  void GenZag2008R(const Naklad_1& Rec);
  // The tagged layout's goods record of a transfer's or an act's stored
  // line (2007 only).
  void GenStrT2007(const Prihod_2& t, double code, double kol, double cen, double pnds);
  void GenStrTW2007(const QString& name, const QString& unit, double code, double kol, double cen, double pnds);
  // The formats of the old layout 8: they write nothing.
  void GenZag8P(const Prihod_1&, double, double) {}
  void GenZag8R(const Naklad_1&, double, double) {}
  void GenStr8P(const Prihod_2&) {}
  void GenStr8R(const Prihod_2&) {}
  void GenClose8() {}

  // The files of folder dir: rewritten empty and kept open, or opened to
  // append (only those given); closed on every way out by CloseFiles.
  void OpenFiles(const QString& dir, bool rewrite, const BuhFile* only = nullptr, int count = 0);
  void FlushFiles();  // writes what the lines keep, an error thrown
  void CloseFiles();  // on every way out: what is kept is written if it can be
  void line(BuhFile f, const QString& text);
  // Windows-1251 bytes, CR LF added (inline: millions of goods lines).
  void lineBytes(BuhFile f, std::string_view bytes) {
    const size_t i = size_t(f);
    if (!files_[i] && !inMemory_) [[unlikely]]
      noFile(f);
    // out_[i] is the block's room, outN_[i] the bytes in it.
    std::string& b = out_[i];
    size_t& n = outN_[i];
    const size_t end = n + bytes.size() + 2;
    if (end > b.size()) [[unlikely]]
      b.resize(std::max(end, kBlock + 4096));
    char* p = b.data() + n;
    std::memcpy(p, bytes.data(), bytes.size());
    p[bytes.size()] = '\r';
    p[bytes.size() + 1] = '\n';
    n = end;
    if (n >= kBlock) flushOne(i);
  }

  // A counterparty's values as the lookups give them, read once per run
  // (every document of a client asks for them again).
  struct KlValues {
    QString name, inn, kpp, adres, uid, fullName, cardName;
  };
  const KlValues& kl(int32_t code);
  void ForgetCounterparties() {
    klCache_.clear();
    lastKl_ = nullptr;
    memo_.reset();
  }

  // Export names of the run (goods code to name), loaded by the SQL side.
  std::map<QString, QString> ListReplaceName;

 private:
  friend class BuhExportStorage;
  template <class H>
  void movePrhOrNkl(const H& Rec, int CodeCen, bool nkl);
  void cashRecords(const TAccountRec& Rec, const QString& D, int32_t N, int32_t C, const QString& dir,
                   double amount, bool withInnList);
  // GenStr, GenStr2016 and GenStr2014 of one stored goods line, built once.
  void goodsLines(const Prihod_2& t, double kol, double cen, double sum, double nds, double pnds, int32_t code);
  // The second pass's records of a stored goods line: the tagged layouts'
  // (with kol2007), the quoted layout's and the lines list's (with kol).
  // line is the line's place in the document (goodsLines recorded its texts).
  void goodsRecords(const Prihod_2& t, size_t line, double code, double kol2007, double kol, double cen, double pnds,
                    BuhFile list, std::string_view listHead);
  void startDocument();  // before a document's first goods line
  // The opening of a document's lines list lines (valid until the next call).
  std::string_view listHead(int d, int m, int g, int32_t n, int32_t kl);
  struct GoodsNumbers;
  // The invoices' and receipts' client conditions asked once a client a run
  // (a client's documents come many times); none outside a run.
  struct ClientConds;
  std::unique_ptr<ClientConds> clientConds_;
  // The clients' cards of a run, read at once where the storage can (the
  // database): its documents' clients and its client list look there first.
  struct RunCards;
  std::unique_ptr<RunCards> cards_;
  const Pk* heldCard(int32_t code) const;
  struct Memos;
  struct NameForms;
  struct UnitForms;
  void tagged2007(const Prihod_2& t, const NameForms& name, const UnitForms& unit,
                  const std::string& prim, const GoodsNumbers& v, bool with2013);
  // Texts kept over a run (goods texts by their stored bytes, facets).
  Memos& memos();
  std::shared_ptr<Memos> memo_;
  QString num2007(int m, int32_t n) const;
  QString suffix() const;
  void flushOne(size_t f);
  static void writeBlock(QFile* file, const std::string& bytes, qint64 n);
  [[noreturn]] static void noFile(BuhFile f);
  std::array<std::unique_ptr<QFile>, kBuhFiles> files_;
  // Lines not yet written, per file: a block's room and the bytes in it.
  static constexpr size_t kBlock = size_t(1) << 18;
  std::array<std::string, kBuhFiles> out_;
  std::array<size_t, kBuhFiles> outN_{};
  // A part of MoveNkls keeps its blocks in memory, per file, for the run
  // that made it to write; their memory comes back for its next blocks.
  bool inMemory_ = false;
  int lastParts_ = 0;
  std::array<std::vector<std::pair<std::string, qint64>>, kBuhFiles> made_;
  std::vector<std::string> spares_;
  // The parts of MoveNkls, kept with their memory for the next run.
  std::vector<std::unique_ptr<TExpBuh7>> partsKept_;
  std::vector<Prihod_2> lines_;              // the lines of the document being written
  std::map<QString, int32_t> ListSF;
  std::map<int32_t, KlValues> klCache_;
  const KlValues* lastKl_ = nullptr;  // the last one asked for
  int32_t lastKlCode_ = 0;
  std::set<QString> ListProtINN;
  bool innListLive_ = false;
};

// Text pieces of the transfer files.
namespace buhfmt {
QString Fixed(int k, double x);   // k decimals, half away from zero, no padding
QString Fixed4(int k, double x);  // the same, padded to four characters
QString Dec2(double x);           // "%4.2f"
QString Dec4(double x);           // "%6.4f"
QString Date(TDateTime t);        // "dd.MM.yy"
QString BangToBlank(const QString& s);
inline QString n2(int32_t v) { return QString::number(v); }
TDateTime dateOf(int d, int m, int g);  // the safe date of a record
}  // namespace buhfmt

}  // namespace lmw::exchange

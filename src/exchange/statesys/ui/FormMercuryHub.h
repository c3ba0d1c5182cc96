/*
 * Declares a main window, two small dialogs about one stock entry, and a registration function.
 * The main window owns its hub and exposes its widgets and handlers publicly, so other code can
 * read a control or call a handler directly. Four Qt properties carry a counterparty's code and
 * search texts in by name. The dialogs work on a TRecMercuryOst handed in by the caller: the
 * chooser keeps a reference to it, the information window takes it as const. Widget pointers start
 * as null and must not be used before they have been set.
 */
#pragma once
// "Работа с системой Меркурий.ХС": the one window of the veterinary
// service, created at start-up and hidden when closed. Its pages: the stock
// entries of a site, the outgoing documents and their certificates, the
// invoice lines without link, the enterprise and business-entity searches
// that link counterparties (the directory shows it modally for that), and
// the settings. The work itself is vet::TMercuryHub.
#include <functional>
#include <memory>

#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QButtonGroup;

namespace lmw {

class TStGGrid;
class TRecMercuryOst;
namespace shell {
class WindowRegistry;
}
namespace vet {
// A declaration is enough here because the class holds the hub through a pointer and hands it out
// by reference. A file that calls into the hub has to include its full header as well.
class TMercuryHub;
}

// The properties are read and written through the accessors below, so code that holds just a
// QObject can fill the search without this header: setProperty("SelLocalCode", 15) ends in
// setSelLocalCode(15). The property names are strings at such a call, so renaming one breaks it at
// run time, not at compile time.
class TFormMercuryHub : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int SelLocalCode READ selLocalCode WRITE setSelLocalCode)
  Q_PROPERTY(QString FindName READ findName WRITE setFindName)
  Q_PROPERTY(QString FindOrg READ findOrg WRITE setFindOrg)
  Q_PROPERTY(QString FindOrgINN READ findOrgInn WRITE setFindOrgInn)

 public:
  explicit TFormMercuryHub(QWidget* parent = nullptr);
  // Declared here and defined where vet::TMercuryHub is complete, since hub_ is a unique_ptr to a
  // type this header merely declares. Defaulting it in the class body would make includers try to
  // delete an incomplete type.
  ~TFormMercuryHub() override;

  // The window keeps ownership: the reference is valid as long as the window lives, so don't store
  // it beyond that.
  vet::TMercuryHub& hub() { return *hub_; }

  int selLocalCode() const;
  void setSelLocalCode(int code);
  QString findName() const;
  void setFindName(const QString& s);
  QString findOrg() const;
  void setFindOrg(const QString& s);
  QString findOrgInn() const;
  void setFindOrgInn(const QString& s);

  // The goods picker of "Связать": true with the chosen card's code and
  // name (the goods list by default; tests answer it).
  std::function<bool(double& code, QString& name)> PickGoods;

  QTabWidget* PControl = nullptr;
  QWidget *ShOst = nullptr, *ShOutDoc = nullptr, *ShOutDocNotLink = nullptr, *ShFindKl = nullptr,
          *ShFindOrg = nullptr, *ShOptions = nullptr;
  QComboBox *ComBoxOrg = nullptr, *ComBoxSh = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;

  // Остатки
  QPushButton *ButSendReqOst = nullptr, *ButRefOstResult = nullptr, *ButRefOst = nullptr, *ButSetLinkTov = nullptr,
              *ButDelLink = nullptr, *ButDelRow = nullptr;
  QComboBox* ComBoxOffSetOst = nullptr;
  QCheckBox *CBoxNotNul = nullptr, *CBoxNotDat = nullptr, *CBoxNotNulServer = nullptr, *CBoxNewOnly = nullptr,
            *CBoxOrigin = nullptr;
  QGroupBox* GBoxFast = nullptr;
  QLineEdit* EdCount = nullptr;
  QComboBox* ComBoxFast = nullptr;
  QPushButton *ButFastSend = nullptr, *ButRefFastResult = nullptr;
  TStGGrid* StGOst = nullptr;
  QMenu* PMenuOst = nullptr;

  // Исходящие документы
  QLabel *LabOrgName = nullptr, *LabShName = nullptr, *LabOrgName2 = nullptr, *LabShName2 = nullptr;
  // A QDateEdit holds some date at any time, so neither end of a period can be left blank.
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr, *DTPBegin2 = nullptr, *DTPEnd2 = nullptr;
  QComboBox *ComBoxDocType1 = nullptr, *ComBoxDocType2 = nullptr, *ComBoxPage = nullptr;
  QCheckBox* CBoxUseDD = nullptr;
  QLineEdit* EdCarNum = nullptr;
  QPushButton *ButGetNewDoc = nullptr, *ButRefDocOut = nullptr, *ButSendReqDoc = nullptr, *ButRefDocResult = nullptr,
              *ButPrint = nullptr, *ButDelDoc = nullptr, *ButDelPos = nullptr, *ButSendReqRegion = nullptr,
              *ButRefRegiontResult = nullptr, *ButVideoDoc = nullptr;
  TStGGrid *StGDocOut = nullptr, *StGDocOutItems = nullptr, *StGDocOutNL = nullptr;

  // Поиск площадок, Поиск организаций
  QLineEdit *EdFindName = nullptr, *EdFindNumber = nullptr, *EdFindOrg = nullptr, *EdFindOrgINN = nullptr;
  QComboBox *ComBoxOffSet = nullptr, *ComBoxOffSet2 = nullptr;
  QCheckBox *CBoxRegOnly = nullptr, *CBoxRegOnly2 = nullptr, *CBoxFL = nullptr;
  QPushButton *ButKlReq = nullptr, *ButSetLink = nullptr, *ButOrgReq = nullptr, *ButSetOrgLink = nullptr;
  QLabel *LabLocalName = nullptr, *LabLocalName2 = nullptr;
  TStGGrid *StGListKl = nullptr, *StGListOrg = nullptr;

  // Настройки
  QLineEdit *EdServerE = nullptr, *EdServerA = nullptr, *EdServerD = nullptr, *EdHost = nullptr, *EdAPIKey = nullptr,
            *EdLogin = nullptr, *EdPassword = nullptr, *EdDayCount = nullptr;
  QTableWidget *VEditOrg = nullptr, *VEditOrgSh = nullptr, *VEditOrgUser = nullptr;
  QCheckBox *CBoxUseSF = nullptr, *CBoxUseInfoPack = nullptr, *CBoxUseMercuryName = nullptr, *CBoxUseInfoGUID = nullptr,
            *CBoxServiceId21 = nullptr;
  QPushButton *ButSave = nullptr, *ButLoadMera = nullptr;

  // Handlers.
  void ComBoxOrgChange();
  void ComBoxShChange();
  void ButSendReqOstClick();
  void ButRefOstResultClick();
  void RefreshOst();
  void MenuLinkClick();
  void MenuDelLinkClick();
  void MenuLinkGUIDClick();
  void MenuDelTovClick();
  void MenuDelTovDatClick();
  void MenuDelTovNulClick();
  void MenuSetStopClick();
  void MenuLoadEntNameClick();
  void StGOstDblClick();
  void ButFastSendClick();
  void ButRefFastResultClick();
  void ButGetNewDocClick();
  void RefreshDocs();
  void LoadDocLines();
  void ButSendReqDocClick();
  void ButRefDocResultClick();
  void ButPrintClick();
  void ButDelDocClick();
  void ButDelPosClick();
  void ButSendReqRegionClick();
  void ButRefRegiontResultClick();
  void ButVideoDocClick();
  void ButKlReqClick();
  void ButOrgReqClick();
  // One handler serves both searches, as buildFind does for their pages. The flag must have the
  // same meaning in both, or the button of one search would link from the other's list.
  void ButSetLinkClick(bool entity);
  void ButSaveClick();
  void ButLoadMeraClick();
  // The settings into the edits and back.
  void ShowSettings();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildOst(QWidget* page);
  void buildOutDoc(QWidget* page);
  void buildNotLink(QWidget* page);
  void buildFind(QWidget* page, bool entity);
  void buildOptions(QWidget* page);
  void fillSites();
  // The box is a parameter because the stock page and the two searches each have their own offset
  // box, so one reader can serve them.
  int curOffset(QComboBox* box) const;
  // The record behind the pointer isn't const, so a caller can change the entry itself even though
  // this method is const.
  TRecMercuryOst* selOst() const;
  // Sole owner of the hub, which is destroyed together with the window; hub() lends it out.
  std::unique_ptr<vet::TMercuryHub> hub_;
};

// "Выбор": storage (0), examination (1) or packaging (2) of one entry.
class TFormSelectM : public TFormFundament {
  Q_OBJECT
 public:
  TFormSelectM(QWidget* owner, TRecMercuryOst& selRec, int typeCode);
  QButtonGroup* RGroup = nullptr;
  QPushButton* ButSave = nullptr;
  // A reference to the caller's record, not a copy, so a change made through it is seen by the
  // caller at once. The record must outlive the window, and it can't be exchanged after
  // construction.
  TRecMercuryOst& LocalSelRec;
  int LocalTypeCode = 0;
  void ButSaveClick();
};

// "Информация о товаре".
class TFormInfoM : public TFormFundament {
  Q_OBJECT
 public:
  // The class has no member that keeps the record, unlike the chooser above, and const rules out
  // changing the entry through it.
  TFormInfoM(QWidget* owner, const TRecMercuryOst& rec);
  QTableWidget* SGInfo = nullptr;
};

void registerVetWindows(shell::WindowRegistry& r);

}  // namespace lmw

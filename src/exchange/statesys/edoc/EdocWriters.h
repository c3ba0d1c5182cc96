#pragma once
// The writers of the tax e-documents of a cash-mode invoice. Each builds its
// document from a snapshot of the open invoice (testable without a window),
// into a tree or, for the transfer documents' runs, straight into the file's
// bytes; the Exp… runs gather the snapshot, choose the folder, write the
// file and say so with message 214. A run returns the path written, empty when nothing
// was (a cancelled dialog, a refused check).
#include <QString>
#include <QStringList>
#include <map>
#include <string>

#include "exchange/statesys/edoc/EdocFrame.h"

namespace lmw {
class TNakl;
class TNkElem;
}

namespace lmw::edoc {

// ---- the plain transfer document ----
// What the run looks up by the settings before building: the group contract
// (configuration "Varnet"), the delivery point (configuration "Delgor").
struct TUpdExtra {
  TRecDogovor groupContract;
  TRecInfoTT tt;
};
// The document; its ИдФайл is returned.
// The document, into a tree or a writer; its ИдФайл is returned.
QString BuildUpd(const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x, const TEdocRun& run,
                 XmlNode doc);
QString ExpUPDXML(TNakl& nk);
// What the transfer documents cannot go without: the seller's INN (of the
// given digits, 0 for 10 or 12) and name, the buyer's INN (the additional
// one under UseInvers), the signer's names.
QStringList UpdMissing(const TEdocSnapshot& s, const TUpdSettings& set, int sellerDigits = 0);
// The plain document's goods line (its attributes, excise, VAT and customs
// entry), the sums run up; the caller adds ДопСведТов and what follows.
struct TUpdSums {
  double S = 0, T = 0, net = 0;
  // The unit's and the country's codes of the line before, by the field's
  // bytes: an invoice's lines mostly share them.
  struct Code {
    std::string of;
    QString code;
    std::string bytes;  // the code's bytes when it is ASCII
    bool known = false, ascii = false;
  } mera, country;
};
XmlNode UpdGoodsLine(XmlNode tab, const Prihod_2& t, int row, bool notNds, TUpdSums& sums);
void UpdTotals(XmlNode tab, const TUpdSums& sums, bool notNds);
// СвСчФакт of the transfer documents: number, date, currency, the
// participants, the shipping document and the consignee's GLN.
void UpdInvoiceInfo(XmlNode d, const TEdocSnapshot& s, const Pk& c, const TUpdSettings& set,
                    const QString& number);
// ИнфПолФХЖ2 with the line's barcode, when it has one.
void BarcodeInfo(XmlNode tov, const Prihod_2& t);
// КрНаимСтрПр: the country's name, "-" when none.
QString OriginName(const Prihod_2& t);
void OriginAttr(XmlNode dop, const Prihod_2& t);

// ---- the transfer document with tobacco marking ----
// The codes as listed: PackCode 0 blocks (НомУпак), 1 boxes
// (ИдентТрансУпак), 2 boxes, blocks and packs by their marking type. codes
// are code rows (code in name2, type in c5) in the database's order.
QString BuildUpdTobacco(const TEdocSnapshot& s, const TUpdSettings& set, const std::vector<TNkElem>& codes,
                        int packCode, const TEdocRun& run, XmlNode doc);
// Into DirEDI + "\Out\" + yyyy-mm-dd (+ "\Табак" under Tarin), made when
// missing; message 214.
QString ExpUPDXMLTobacco(TNakl& nk, int packCode);

// lmw.ini [Dirs] DirXMLUPD and DirXML; default the export folder.
QString DirXMLUPD();
QString DirXML();
// The folder dialog on DirXMLUPD, the choice written back; empty when cancelled.
QString AskDirXMLUPD();
// Saves the file and shows message 214; the path.
QString SaveAndTell(const pugi::xml_document& doc, const QString& folder, const QString& idFile);
QString SaveAndTell(const QByteArray& bytes, const QString& folder, const QString& idFile);

// An order date typed into the notes: dd.mm.yyyy or a shorter form; 0 when
// the text is no date.
double OrderDate(const QString& text);

// ---- the retail chain's transfer document ----
// EuropaCode.txt of COMMON: goods code → the chain's code, the first "="
// splitting; Windows-1251, or UTF-8 with its byte-order mark. Empty when
// the file is missing.
using TCodeList = std::vector<std::pair<QString, QString>>;
TCodeList LoadEuropaCodes();
QString EuropaCodesPath();
// The chain's code of a goods code as the file holds it (untrimmed).
QString EuropaCodeOf(const TCodeList& codes, const QString& goodsCode);
// The messages of the missing data, in order; none when all is there.
QStringList EuropaChecks(const TEdocSnapshot& s, const TCodeList& codes);
QString BuildUpdEuropa(const TEdocSnapshot& s, const TUpdSettings& set, const TCodeList& codes, const TEdocRun& run,
                       pugi::xml_document& doc);
QString ExpUPDXMLEuropa(TNakl& nk);

// ---- the tax invoice and TORG-12 ----
// ip.ini [ИП] of COMMON.
struct TIpInfo {
  QString Fam, Im, Otch, SvGosReg;
};
TIpInfo ReadIpInfo();
// Variant 0 prices with VAT (czg), 1 without (snac[3]); each line at its
// own rate.
QString BuildSF(const TEdocSnapshot& s, int variant, const TIpInfo& ip, const TEdocRun& run, pugi::xml_document& doc);
QString BuildTorg12(const TEdocSnapshot& s, int variant, const TIpInfo& ip, const TEdocRun& run,
                    pugi::xml_document& doc);
// The entrepreneur seller's INN (12 digits) and names, the group card's INN
// (10 digits), the addresses of the organisation, the client and the group
// cards, each line's price of the variant: one message per missing one.
QStringList TaxMissing(const TEdocSnapshot& s, const TIpInfo& ip, int variant = 0);
QString ExpSFXML(TNakl& nk, int variant);
QString ExpTORG12XML(TNakl& nk, int variant);

// ---- the correction document ----
QString BuildUkd(const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x, int code, const TEdocRun& run,
                 pugi::xml_document& doc);
// DirEDI + "\Out\" + yyyy-mm-dd (+ "\Молоко и вода" under Tarin), made.
QString ExpUKDXMLMilk(TNakl& nk, int code, bool quiet);

}  // namespace lmw::edoc
